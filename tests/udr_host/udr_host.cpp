// SPDX-License-Identifier: MIT
// The test host: a built module (libquelvar_udr.so, quelvar_udr.dll) called
// as the engine calls it, where no Firebird server runs, and checked. The
// engine's side is host_engine.hpp, the reading of the declaration scripts
// declarations.hpp; here are the modes, each a check of the module.
//
//   udr_host MODULE DECLARATION_SCRIPT results
//       Prints what tests/sql/results.sql prints, line for line, computed
//       by the module alone; compare it with the engine's results.txt.
//   udr_host MODULE DECLARATION_SCRIPT refused SHAPES_SCRIPT
//       Sets up each declaration of SHAPES_SCRIPT and prints each refusal as
//       isql prints a failed statement; compare it with the engine's output
//       for the same script. Each refused declaration must be refused at
//       its call too, with the output message left as it was.
//   udr_host MODULE DECLARATION_SCRIPT checks
//       The registered names, cs_detect on values whose answers the engine
//       gave (tests/udr_functions/detect_cases.expected), cs_decide and
//       cs_repair_mix beside cs_repair, metadata released as often
//       as it was handed out, and a failing engine call inside setup coming
//       back as an error status, not as an exception or a crash.
//   udr_host MODULE DECLARATION_SCRIPT blobs
//       Each function over memo columns on memos of several sizes, stored
//       in segments of two lengths: the bytes of its VARCHAR twin (run on
//       pieces the twin takes; for cs_repair_blob, cs_repair's on the value
//       whole, or on its repeated sentence past the 64 KiB it decides by);
//       then the same calls with each engine call
//       in turn failing: the error comes back through the status and every
//       blob the call opened or created is closed or cancelled, and the
//       attachment and transaction released.
// Exit status 0 when everything the mode checks held.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "declarations.hpp"
#include "entry_point_cases.hpp"
#include "host_blobs.hpp"
#include "host_engine.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace udr_host;

std::string hex_of(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// ---- Modes ----------------------------------------------------------------

std::map<std::string, std::unique_ptr<Routine>> set_up_all(Module& module,
                                                           const std::vector<Declaration>& script) {
  std::map<std::string, std::unique_ptr<Routine>> routines;
  for (const Declaration& declaration : script) {
    auto routine = std::make_unique<Routine>(module, declaration);
    if (!routine->found()) {
      fail(declaration.name + ": the module has no " + declaration.entry);
      continue;
    }
    if (const auto error = routine->setup()) fail(declaration.name + ": setup refused it: " + *error);
    routines[declaration.entry] = std::move(routine);
  }
  return routines;
}

// tests/sql/results.sql, computed here: every (function, code, code) of the
// call_value view on the bytes 01..FF, then on the four values with 0x00.
int results(Module& module, const std::vector<Declaration>& script) {
  auto routines = set_up_all(module, script);
  const std::vector<std::optional<ISC_LONG>> code_values = {
      std::nullopt, -2147483647 - 1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2147483647};
  std::vector<std::string> names(std::begin(quelvar::cases::function_names),
                                 std::end(quelvar::cases::function_names));
  std::sort(names.begin(), names.end());  // ORDER BY name
  Bytes all_bytes;
  for (int b = 1; b <= 255; ++b) all_bytes += static_cast<char>(b);
  const std::vector<Bytes> nul_values = {Bytes("\x00\xE1\xE8", 3),
                                         Bytes("\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD\0\0\0", 12),
                                         Bytes("\xE1\x00\xE8", 3), Bytes("\xE1\xE8\x00", 3)};  // ORDER BY v
  auto code_text = [](const std::optional<ISC_LONG>& code) { return code ? std::to_string(*code) : "NULL"; };

  auto run = [&](const std::string& name, const Bytes& text, std::optional<ISC_LONG> c1,
                 std::optional<ISC_LONG> c2) -> std::string {
    Routine& routine = *routines.at(name);
    auto in = input_message(*routine.metadata().in(), text, {c1, c2});
    std::vector<unsigned char> out(routine.metadata().out()->getMessageLength(nullptr), unwritten);
    if (const auto error = routine.execute(in.data(), out.data())) {
      fail(name + ": " + *error);
      return "ERROR";
    }
    const auto result = output_text(*routine.metadata().out(), out);
    return result ? hex_of(*result) : "NULL";
  };
  // The calls of call_value: both codes for two, one for one, none for none.
  auto for_each_call = [&](auto&& call) {
    for (const std::string& name : names) {
      if (!routines.count(name)) {
        fail("no declaration of " + name);
        continue;
      }
      const std::size_t arity = routines.at(name)->metadata().in()->fields().size() - 1;
      if (arity == 0) call(name, std::nullopt, std::nullopt);
      for (const auto& c1 : code_values) {
        if (arity == 1) call(name, c1, std::nullopt);
        if (arity == 2)
          for (const auto& c2 : code_values) call(name, c1, c2);
      }
    }
  };
  // As run.sh keeps isql's lines: without trailing spaces (an empty
  // result's hex leaves one).
  auto print = [](std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << '\n';
  };
  for_each_call([&](const std::string& name, auto c1, auto c2) {
    print(name + ' ' + code_text(c1) + ' ' + code_text(c2) + ' ' + run(name, all_bytes, c1, c2));
  });
  for_each_call([&](const std::string& name, auto c1, auto c2) {
    for (const Bytes& v : nul_values)
      print(name + ' ' + code_text(c1) + ' ' + code_text(c2) + ' ' + hex_of(v) + ' ' + run(name, v, c1, c2));
  });
  return failures() == 0 ? 0 : 1;
}

// Each declaration of the shapes script set up as the engine does at its
// CREATE: a refusal printed as isql prints it, and then refused at a call
// too (the second guard, for a declaration made before the module refused
// at setup).
int refused(Module& module, const std::vector<Declaration>& shapes) {
  for (const Declaration& declaration : shapes) {
    Routine routine(module, declaration);
    if (!routine.found()) {
      std::cout << "Statement failed, SQLSTATE = HY000\nEntry point not found\n";  // the UDR engine's words
      continue;
    }
    const auto refusal = routine.setup();
    if (!refusal) continue;
    std::cout << *refusal << '\n';
    auto in = input_message(*routine.metadata().in(), Bytes("a"), {4, 4});
    std::vector<unsigned char> out(routine.metadata().out()->getMessageLength(nullptr), unwritten);
    const auto at_call = routine.execute(in.data(), out.data());
    if (!at_call) {
      fail(declaration.name + ": refused at setup but answered a call");
    } else if (*at_call != *refusal) {
      fail(declaration.name + ": refused at the call otherwise than at setup: " + *at_call);
    }
    if (std::any_of(out.begin(), out.end(), [](unsigned char b) { return b != unwritten; }))
      fail(declaration.name + ": a refused call wrote to its output message");
  }
  return failures() == 0 ? 0 : 1;
}

// ---- Blobs ----------------------------------------------------------------

struct BlobRun {
  std::optional<std::string> error;
  std::optional<Bytes> text;       // the result blob's bytes, for a text result
  std::optional<ISC_LONG> number;  // for an integer one
};

// One call of a function over memo columns on value, stored in segments of
// segment bytes, with the engine call fail_at failing (0: none).
BlobRun run_blob(Routine& routine, host_blobs::Store& store, const Bytes& value,
                 const std::vector<ISC_LONG>& codes, int fail_at) {
  store.blobs.clear();
  store.calls = 0;
  store.fail_at = fail_at;
  store.blobs[store.next_id] = value;
  const ISC_QUAD id{0, store.next_id++};
  HostMessage& in_message = *routine.metadata().in();
  std::vector<unsigned char> in(in_message.getMessageLength(nullptr), 0);
  const auto& fields = in_message.fields();
  std::memcpy(in.data() + fields[0].offset, &id, sizeof id);
  for (std::size_t i = 1; i < fields.size(); ++i) write_field(in, fields[i], std::nullopt, codes.at(i - 1));
  HostMessage& out_message = *routine.metadata().out();
  std::vector<unsigned char> out(out_message.getMessageLength(nullptr), unwritten);
  BlobRun run;
  run.error = routine.execute(in.data(), out.data());
  if (run.error) return run;
  const Field& field = out_message.fields()[0];
  if (is_null(field, out)) return run;
  if (field.type == SQL_LONG) {
    run.number = output_integer(out_message, out);
  } else {
    ISC_QUAD result;
    std::memcpy(&result, out.data() + field.offset, sizeof result);
    if (!store.blobs.count(host_blobs::id_of(result)))
      fail("the result blob's id names no blob");
    else
      run.text = store.blobs[host_blobs::id_of(result)];
  }
  return run;
}

// What the VARCHAR twin gives: the text up to its first NUL, through the
// twin in pieces of at most 2000 bytes (each function maps byte to byte).
std::optional<Bytes> twin_result(Routine& twin, const Bytes& value, const std::vector<ISC_LONG>& codes) {
  const Bytes text = value.substr(0, value.find('\0'));
  Bytes result;
  std::size_t at = 0;
  do {
    const Bytes piece = text.substr(at, 2000);
    auto in = input_message(*twin.metadata().in(), piece, {codes[0], codes[1]});
    std::vector<unsigned char> out(twin.metadata().out()->getMessageLength(nullptr), unwritten);
    if (const auto error = twin.execute(in.data(), out.data())) return std::nullopt;
    result += output_text(*twin.metadata().out(), out).value_or("NULL");
    at += 2000;
  } while (at < text.size());
  return result;
}

// What cs_repair (or cs_repair_mix, with the mix of codes) gives for a
// value it takes whole.
Bytes repaired_whole(Routine& twin, const Bytes& value, const std::vector<ISC_LONG>& codes) {
  auto in = input_message(*twin.metadata().in(), value, {codes.begin(), codes.end()});
  std::vector<unsigned char> out(twin.metadata().out()->getMessageLength(nullptr), unwritten);
  if (const auto error = twin.execute(in.data(), out.data())) fail("the twin of a memo function: " + *error);
  return output_text(*twin.metadata().out(), out).value_or("NULL");
}

// The twins that decide by the whole value, NULs and all: their memo twins
// are held to them on the whole memo, not on its text up to a NUL.
bool takes_whole_value(const std::string& twin) {
  return twin == "cs_repair" || twin == "cs_repair_mix" || twin == "cs_decide";
}

// cs_repair_blob's memos with the bytes cs_repair gives for them (and
// cs_repair_mix_blob's with cs_repair_mix's, by the same mix): whole up
// to 2000 bytes; past the 65536 bytes it decides by, a UTF-8 sentence of 78
// bytes over and over (so that segments and the module's buffer cut its
// characters), repaired sentence by sentence, and left as it is where its
// end holds what cs_repair leaves alone, which the module learns only there.
std::vector<std::pair<Bytes, Bytes>> repair_cases(Routine& twin, const std::vector<Bytes>& values,
                                                  const std::vector<ISC_LONG>& codes) {
  std::vector<std::pair<Bytes, Bytes>> cases;
  const Bytes sentence = "Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece. ";
  Bytes utf_8;
  while (utf_8.size() <= 70000) utf_8 += sentence;
  for (const Bytes& value : values) {
    if (value.size() <= 2000) cases.emplace_back(value, repaired_whole(twin, value, codes));
  }
  for (const Bytes& end : {sentence.substr(0, 5), Bytes("\xC5"), Bytes("x\xE2\x86\x92"), Bytes(1, '\0')}) {
    const Bytes value = sentence + end;
    cases.emplace_back(value, repaired_whole(twin, value, codes));
  }
  Bytes repaired;
  const Bytes repaired_sentence = repaired_whole(twin, sentence, codes);
  while (repaired.size() < utf_8.size() / sentence.size() * repaired_sentence.size())
    repaired += repaired_sentence;
  cases.emplace_back(utf_8, repaired);
  cases.emplace_back(utf_8 + sentence.substr(0, 5), repaired + repaired_sentence.substr(0, 3));
  // A character cut short at the end, one Windows-1250 lacks, a NUL.
  for (const Bytes& end : {Bytes("\xC5"), Bytes("\xE2\x86\x92"), Bytes(1, '\0')})
    cases.emplace_back(utf_8 + end, utf_8 + end);
  return cases;
}

int blobs(Module& module, const std::vector<Declaration>& script) {
  auto routines = set_up_all(module, script);
  host_blobs::Store store;
  host_blobs::Attachment attachment(store);
  host_blobs::Transaction transaction(store);
  HostContext::blob_attachment = &attachment;
  HostContext::blob_transaction = &transaction;
  Bytes czech;
  for (int i = 0; i < 600; ++i)
    czech += "\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD \xA7\x6C\x75\x9C\x6F\x75\x9F\x6B\xEC ";
  Bytes all_bytes;
  for (int b = 1; b <= 255; ++b) all_bytes += static_cast<char>(b);
  const std::vector<Bytes> values = {"",
                                     "a",
                                     all_bytes,
                                     czech.substr(0, 2000),
                                     czech + all_bytes + czech,
                                     czech.substr(0, 5000) + '\0' + czech,
                                     czech.substr(0, 500) + '\0' + czech.substr(0, 500)};
  const std::vector<ISC_LONG> codes = {6, 4};
  int calls = 0, failing = 0;
  for (const Declaration& declaration : script) {
    const std::string& entry = declaration.entry;
    if (entry.size() < 5 || entry.compare(entry.size() - 5, 5, "_blob") != 0) continue;
    if (!routines.count(entry) || !routines.count(entry.substr(0, entry.size() - 5))) {
      fail(entry + ": no declaration of it or of its twin");
      continue;
    }
    Routine& routine = *routines.at(entry);
    const std::string twin_entry = entry.substr(0, entry.size() - 5);
    Routine& twin = *routines.at(twin_entry);
    const bool detect = declaration.out[0].type == SQL_LONG;
    const bool whole = takes_whole_value(twin_entry);
    // Each value with the bytes expected, where the twin's in pieces are not.
    std::vector<std::pair<Bytes, std::optional<Bytes>>> cases;
    if (whole && !detect) {
      for (auto& [value, expected] : repair_cases(twin, values, codes)) cases.emplace_back(value, expected);
    } else {
      for (const Bytes& value : values) cases.emplace_back(value, std::nullopt);
    }
    for (const auto& [value, expected] : cases) {
      for (const std::size_t segment : {std::size_t{1000}, std::size_t{65535}}) {
        store.segment = segment;
        const std::string what = entry + " on " + std::to_string(value.size()) + " bytes in segments of " +
                                 std::to_string(segment);
        const BlobRun clean = run_blob(routine, store, value, codes, 0);
        const int engine_calls = store.calls;
        if (clean.error) {
          fail(what + ": " + *clean.error);
          continue;
        }
        if (detect) {
          const Bytes text = whole ? value : value.substr(0, value.find('\0'));
          if (text.size() <= 2000) {
            auto in = input_message(*twin.metadata().in(), text, {codes.begin(), codes.end()});
            std::vector<unsigned char> out(twin.metadata().out()->getMessageLength(nullptr), unwritten);
            if (!twin.execute(in.data(), out.data()) &&
                output_integer(*twin.metadata().out(), out) != clean.number)
              fail(what + ": not the twin's answer");
          }
        } else if (clean.text != (expected ? expected : twin_result(twin, value, codes))) {
          fail(what + ": not the twin's bytes");
        }
        ++calls;
        // Each engine call of that call failing in turn.
        for (int at = 1; at <= engine_calls; ++at, ++failing) {
          const BlobRun failed = run_blob(routine, store, value, codes, at);
          const std::string where = what + ", engine call " + std::to_string(at) + " failing";
          if (!failed.error || failed.error->find(std::to_string(isc_io_error)) == std::string::npos)
            fail(where + ": no error back, or another: " + failed.error.value_or("none"));
          if (store.live_blobs != 0 || store.abandoned != 0)
            fail(where + ": " + std::to_string(store.live_blobs) + " blobs left open, " +
                 std::to_string(store.abandoned) + " dropped without close or cancel");
        }
        if (store.live_blobs != 0 || store.abandoned != 0 || store.attachment_references != 0 ||
            store.transaction_references != 0)
          fail(what + ": blobs, attachment or transaction not let go");
      }
    }
  }
  HostContext::blob_attachment = nullptr;
  HostContext::blob_transaction = nullptr;
  std::cerr << "udr_host blobs: " << calls << " calls, " << failing << " with an engine call failing\n";
  return failures() == 0 ? 0 : 1;
}

// cs_decide and cs_repair_mix on values whose answers hold whatever the
// margins (tests/udr_functions/decide_cases.expected has the engine's): a NULL mix
// is cs_repair's rule, a NUL byte leaves a value undecided and whole, and a
// mix out of range is an error that writes nothing.
void check_decisions(std::map<std::string, std::unique_ptr<Routine>>& routines) {
  if (!routines.count("cs_decide") || !routines.count("cs_repair_mix") || !routines.count("cs_repair")) {
    fail("no declaration of cs_decide, cs_repair_mix or cs_repair");
    return;
  }
  struct Case {
    const char* label;
    std::optional<Bytes> text;
    std::optional<ISC_LONG> mix;
    std::optional<ISC_LONG> code;
  };
  const Bytes cp852("\xa7\x6c\x75\x9c\x6f\x75\x9f\x6b\xec");
  const Bytes utf_8("\xc5\xbe\x6c\x75\xc5\xa5\x6f\x75\xc4\x8d\x6b\xc3\xbd");
  const Case cases[] = {
      {"NULL", std::nullopt, std::nullopt, std::nullopt},
      {"NULL, any mix", std::nullopt, -1, std::nullopt},
      {"ASCII", Bytes("Dobry den"), std::nullopt, 8},
      {"CP852", cp852, std::nullopt, 6},
      {"CP852, a column of CP852", cp852, 0x0FFFF0F8, 6},
      {"UTF-8", utf_8, 0, 10},
      {"CP852 and a NUL", cp852 + Bytes(1, '\0'), std::nullopt, 0},
  };
  Routine& decide = *routines.at("cs_decide");
  Routine& repair_mix = *routines.at("cs_repair_mix");
  Routine& repair = *routines.at("cs_repair");
  for (const Case& c : cases) {
    auto in = input_message(*decide.metadata().in(), c.text, {c.mix});
    std::vector<unsigned char> out(decide.metadata().out()->getMessageLength(nullptr), unwritten);
    if (const auto error = decide.execute(in.data(), out.data())) {
      fail(std::string("cs_decide ") + c.label + ": " + *error);
    } else if (output_integer(*decide.metadata().out(), out) != c.code) {
      fail(std::string("cs_decide ") + c.label);
    }
    auto repair_in = input_message(*repair.metadata().in(), c.text, {});
    std::vector<unsigned char> repair_out(repair.metadata().out()->getMessageLength(nullptr), unwritten);
    auto mix_in = input_message(*repair_mix.metadata().in(), c.text, {std::nullopt});
    std::vector<unsigned char> mix_out(repair_mix.metadata().out()->getMessageLength(nullptr), unwritten);
    if (repair.execute(repair_in.data(), repair_out.data()) ||
        repair_mix.execute(mix_in.data(), mix_out.data()) ||
        output_text(*repair_mix.metadata().out(), mix_out) !=
            output_text(*repair.metadata().out(), repair_out))
      fail(std::string("cs_repair_mix with a NULL mix is not cs_repair: ") + c.label);
  }
  const std::string refusal =
      "Statement failed, SQLSTATE = HY000\nquelvar_udr: a column's mix is NULL or 0 to "
      "268435455 (0x0FFFFFFF), as quelvar_repair.sql counts it";
  for (Routine* routine : {&decide, &repair_mix}) {
    for (const ISC_LONG mix : {-1, 0x10000000, -2147483647 - 1}) {
      auto in = input_message(*routine->metadata().in(), cp852, {mix});
      std::vector<unsigned char> out(routine->metadata().out()->getMessageLength(nullptr), unwritten);
      const auto error = routine->execute(in.data(), out.data());
      if (error != refusal) fail("a mix of " + std::to_string(mix) + " gave: " + error.value_or("no error"));
      if (std::any_of(out.begin(), out.end(), [](unsigned char b) { return b != unwritten; }))
        fail("a refused mix wrote to the output message");
    }
  }
}

int checks(Module& module, const std::vector<Declaration>& script) {
  // The module registers just what quelvar_udr.sql declares (which the
  // build holds to the list of the functions).
  std::string names, declared;
  for (const auto& [name, factory] : module.plugin.functions) names += name + ' ';
  std::map<std::string, int> entries;
  for (const Declaration& declaration : script) ++entries[declaration.entry];
  for (const auto& [entry, count] : entries) declared += entry + ' ';
  if (names != declared) fail("registered functions: " + names + "; declared: " + declared);
  const int metadata_before = live_metadata;
  {
    auto routines = set_up_all(module, script);
    if (!routines.count("cs_detect")) {
      fail("no declaration of cs_detect");
    } else {
      // The engine's answers, from tests/udr_functions/detect_cases.expected.
      // Windows-1250 text, the code the module's cs_convert first takes it
      // to, and the engine's answer.
      struct Case {
        const char* label;
        std::optional<Bytes> text;
        ISC_LONG converted_to;
        std::optional<ISC_LONG> code;
      };
      const Case cases[] = {
          {"NULL", std::nullopt, 4, std::nullopt},
          {"''", Bytes(), 4, 4},
          {"ASCII", Bytes("Dobry den, a-b+c"), 4, 4},
          {"quotes only", Bytes("\x84\x61\x68\x6f\x6a\x93"), 4, 4},
          {"stava in 4", Bytes("\x9a\x9d\xe1\x76\x61"), 4, 4},
          {"stava in 7", Bytes("\x9a\x9d\xe1\x76\x61"), 7, 7},
          {"reka in 6", Bytes("\xf8\x65\x6b\x61"), 6, 6},
          {"cas in 5", Bytes("\xe8\x61\x73"), 5, 5},
      };
      Routine& detect = *routines.at("cs_detect");
      Routine& convert = *routines.at("cs_convert");
      for (const Case& c : cases) {
        std::optional<Bytes> text = c.text;
        if (text && c.converted_to != 4) {
          auto convert_in = input_message(*convert.metadata().in(), text, {4, c.converted_to});
          std::vector<unsigned char> convert_out(convert.metadata().out()->getMessageLength(nullptr),
                                                 unwritten);
          if (convert.execute(convert_in.data(), convert_out.data()))
            fail(std::string("cs_convert for ") + c.label);
          text = output_text(*convert.metadata().out(), convert_out);
        }
        auto in = input_message(*detect.metadata().in(), text, {});
        std::vector<unsigned char> out(detect.metadata().out()->getMessageLength(nullptr), unwritten);
        if (const auto error = detect.execute(in.data(), out.data())) {
          fail(std::string("cs_detect ") + c.label + ": " + *error);
          continue;
        }
        if (output_integer(*detect.metadata().out(), out) != c.code)
          fail(std::string("cs_detect ") + c.label);
      }
    }
    // cs_repair: žluťoučký in UTF-8 bytes comes back shorter, in
    // Windows-1250 (tests/udr_functions/repair_cases.sh has the engine's answers).
    if (!routines.count("cs_repair")) {
      fail("no declaration of cs_repair");
    } else {
      Routine& repair = *routines.at("cs_repair");
      const std::optional<Bytes> repair_cases[][2] = {
          {Bytes("\xc5\xbe\x6c\x75\xc5\xa5\x6f\x75\xc4\x8d\x6b\xc3\xbd"),
           Bytes("\x9e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd")},
          {Bytes("\x9e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd"), Bytes("\x9e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd")},
          {std::nullopt, std::nullopt},
      };
      for (const auto& [text, expected] : repair_cases) {
        auto in = input_message(*repair.metadata().in(), text, {});
        std::vector<unsigned char> out(repair.metadata().out()->getMessageLength(nullptr), unwritten);
        if (const auto error = repair.execute(in.data(), out.data())) {
          fail("cs_repair: " + *error);
        } else if (output_text(*repair.metadata().out(), out) != expected) {
          fail("cs_repair of " + std::to_string(text ? text->size() : 0) + " bytes");
        }
      }
    }
    check_decisions(routines);
  }
  if (live_metadata != metadata_before)
    fail("metadata objects not released: " + std::to_string(live_metadata - metadata_before));

  // An engine call that fails inside setup and newItem: the module's status
  // wrapper throws inside the module, its dispatcher catches it, and the
  // error comes back here through the status.
  Declaration out_declaration = script.front();
  for (const Declaration& d : script)
    if (d.entry == "cs_out") out_declaration = d;
  Routine failing(module, out_declaration);
  failing.metadata().in()->fail_type_calls();
  const auto expected = std::string("Statement failed, SQLSTATE = HY000\nthe host's getType failed");
  const auto refusal = failing.setup();
  if (refusal != expected) fail("a failing getType in setup gave: " + refusal.value_or("no error"));
  auto in = input_message(*failing.metadata().in(), Bytes("a"), {});
  std::vector<unsigned char> out(failing.metadata().out()->getMessageLength(nullptr), unwritten);
  const auto at_call = failing.execute(in.data(), out.data());
  if (!at_call) fail("a failing getType in newItem gave no error at the call");
  return failures() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: udr_host MODULE DECLARATION_SCRIPT results|refused SHAPES_SCRIPT|checks\n";
    return 2;
  }
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as on Linux, no CR
#endif
  try {
    const std::string mode = argv[3];
    const auto script = declarations_of(argv[2]);
    if (script.empty()) throw std::runtime_error(std::string("no UDR declarations in ") + argv[2]);
    int status = 2;
    {
      Module module(argv[1]);
      if (mode == "results") {
        status = results(module, script);
      } else if (mode == "refused" && argc == 5) {
        status = refused(module, declarations_of(argv[4]));
      } else if (mode == "blobs") {
        status = blobs(module, script);
      } else if (mode == "checks") {
        status = checks(module, script);
        if (status == 0) std::cerr << "udr_host checks: all held\n";
      } else {
        std::cerr << "udr_host: unknown mode " << mode << '\n';
      }
    }
    std::cout.flush();
    return failures() == 0 ? status : 1;
  } catch (const std::exception& e) {
    std::cerr << "udr_host: " << e.what() << '\n';
    return 2;
  }
}
