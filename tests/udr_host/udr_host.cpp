// SPDX-License-Identifier: MIT
// The engine's side of the UDR plugin interface, for testing a built module
// (libquelvar_udr.so, quelvar_udr.dll) where no Firebird server runs. It
// loads the module, calls firebird_udr_plugin with a master and a plugin
// object of its own, and for each CREATE FUNCTION of a declaration script
// builds the input and output messages as Firebird 3's MsgMetadata does
// (types, lengths, character sets, offsets, NULL offsets), then calls the
// factory's setup, newItem at the first call and execute, as the UDR engine
// does. Every object it hands over is made from the ...Impl templates of
// firebird/Interface.h, so the tables are the header's own.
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
//       gave (tests/udr/detect_cases.expected), metadata released as often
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
#include <firebird/Interface.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_message_layout.hpp"
#include "host_blobs.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using namespace Firebird;
using HostStatusType = CheckStatusWrapper;

int failures = 0;

void fail(const std::string& what) {
  std::cerr << "FAIL " << what << '\n';
  ++failures;
}

// ---- Status -------------------------------------------------------------

// A status that keeps its own copy of the strings an error names, as the
// engine's does.
class HostStatus final : public IStatusImpl<HostStatus, HostStatusType> {
 public:
  HostStatus() { init(); }

  void dispose() override { delete this; }
  void init() override {
    set(errors_, strings_, nullptr);
    set(warnings_, warning_strings_, nullptr);
  }
  unsigned getState() const override {
    return (holds_any(errors_) ? STATE_ERRORS : 0) | (holds_any(warnings_) ? STATE_WARNINGS : 0);
  }
  void setErrors2(unsigned length, const intptr_t* value) override { set(errors_, strings_, value, length); }
  void setWarnings2(unsigned length, const intptr_t* value) override {
    set(warnings_, warning_strings_, value, length);
  }
  void setErrors(const intptr_t* value) override { set(errors_, strings_, value); }
  void setWarnings(const intptr_t* value) override { set(warnings_, warning_strings_, value); }
  const intptr_t* getErrors() const override { return errors_.data(); }
  const intptr_t* getWarnings() const override { return warnings_.data(); }
  IStatus* clone() const override {
    auto* copy = new HostStatus;
    copy->setErrors(getErrors());
    copy->setWarnings(getWarnings());
    return copy;
  }

  bool failed() const { return (getState() & STATE_ERRORS) != 0; }

  // The error as isql prints it: the SQLSTATE line, then each message.
  std::string as_isql_prints() const {
    std::string text;
    std::string state = "HY000";
    for (std::size_t i = 0; i + 1 < errors_.size() && errors_[i] != isc_arg_end; i += 2) {
      const intptr_t kind = errors_[i], value = errors_[i + 1];
      const std::string prefix = text.empty() ? "" : "\n-";
      if (kind == isc_arg_gds) {
        if (value == isc_random) continue;  // its text follows as a string
        if (value == isc_arith_except) {
          state = "22000";
          text += prefix + "arithmetic exception, numeric overflow, or string truncation";
        } else if (value == isc_string_truncation) {
          state = "22001";
          text += prefix + "string right truncation";
        } else {
          text += prefix + "error " + std::to_string(value);
        }
      } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
        text += prefix + reinterpret_cast<const char*>(value);
      } else if (kind == isc_arg_number) {
        text += prefix + std::to_string(value);
      }
    }
    return "Statement failed, SQLSTATE = " + state + "\n" + text;
  }

 private:
  // Anything but the empty vector {isc_arg_gds, 0, isc_arg_end}.
  static bool holds_any(const std::vector<intptr_t>& vector) {
    return vector[0] != isc_arg_end && !(vector[0] == isc_arg_gds && vector[1] == 0);
  }

  static void set(std::vector<intptr_t>& vector, std::vector<std::unique_ptr<std::string>>& strings,
                  const intptr_t* value, unsigned length = ~0u) {
    vector.clear();
    strings.clear();
    for (unsigned i = 0; value && i + 1 < length && value[i] != isc_arg_end; i += 2) {
      intptr_t item = value[i + 1];
      if (value[i] == isc_arg_string || value[i] == isc_arg_interpreted || value[i] == isc_arg_sql_state) {
        strings.push_back(std::make_unique<std::string>(reinterpret_cast<const char*>(item)));
        item = reinterpret_cast<intptr_t>(strings.back()->c_str());
      } else if (value[i] == isc_arg_cstring) {  // length, pointer: kept as a plain string
        strings.push_back(std::make_unique<std::string>(reinterpret_cast<const char*>(value[i + 2]),
                                                        static_cast<std::size_t>(item)));
        vector.push_back(isc_arg_string);
        vector.push_back(reinterpret_cast<intptr_t>(strings.back()->c_str()));
        ++i;
        continue;
      }
      vector.push_back(value[i]);
      vector.push_back(item);
    }
    if (vector.empty()) {  // the empty vector of an unset status
      vector = {isc_arg_gds, 0};
    }
    vector.push_back(isc_arg_end);
  }

  std::vector<intptr_t> errors_, warnings_;
  std::vector<std::unique_ptr<std::string>> strings_, warning_strings_;
};

void report_host_error(HostStatusType* status, const char* message) {
  const intptr_t errors[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<intptr_t>(message),
                             isc_arg_end};
  status->setErrors(errors);
}

// ---- Messages -------------------------------------------------------------

struct Field {
  std::string name;
  unsigned type = 0;  // SQL_VARYING, SQL_TEXT, SQL_LONG, ... (no nullable bit, as MsgMetadata)
  int sub_type = 0;
  unsigned length = 0;  // bytes; for VARCHAR without its length word
  int scale = 0;
  unsigned charset = 0;
  unsigned offset = 0;
  unsigned null_offset = 0;
};

// Every metadata object the host hands out, to see that each is released.
int live_metadata = 0;

class HostBuilder;

class HostMessage final : public IMessageMetadataImpl<HostMessage, HostStatusType> {
 public:
  explicit HostMessage(std::vector<Field> fields) : fields_(std::move(fields)) {
    length_ = quelvar::test::lay_out_message(fields_);
    ++live_metadata;
  }
  ~HostMessage() { --live_metadata; }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ != 0) return 1;
    delete this;
    return 0;
  }

  unsigned getCount(HostStatusType*) override { return static_cast<unsigned>(fields_.size()); }
  const char* getField(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].name.c_str() : nullptr;
  }
  const char* getRelation(HostStatusType* s, unsigned i) override { return at(s, i) ? "" : nullptr; }
  const char* getOwner(HostStatusType* s, unsigned i) override { return at(s, i) ? "" : nullptr; }
  const char* getAlias(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].name.c_str() : nullptr;
  }
  unsigned getType(HostStatusType* s, unsigned i) override {
    if (fail_type_) {
      report_host_error(s, "the host's getType failed");
      return 0;
    }
    return at(s, i) ? fields_[i].type : 0;
  }
  FB_BOOLEAN isNullable(HostStatusType* s, unsigned i) override { return at(s, i) ? FB_TRUE : FB_FALSE; }
  int getSubType(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].sub_type : 0; }
  unsigned getLength(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].length : 0; }
  int getScale(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].scale : 0; }
  unsigned getCharSet(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].charset : 0; }
  unsigned getOffset(HostStatusType* s, unsigned i) override { return at(s, i) ? fields_[i].offset : 0; }
  unsigned getNullOffset(HostStatusType* s, unsigned i) override {
    return at(s, i) ? fields_[i].null_offset : 0;
  }
  IMetadataBuilder* getBuilder(HostStatusType* status) override;
  unsigned getMessageLength(HostStatusType*) override { return length_; }

  const std::vector<Field>& fields() const { return fields_; }
  void fail_type_calls() { fail_type_ = true; }

 private:
  bool at(HostStatusType* status, unsigned index) {
    if (index < fields_.size()) return true;
    report_host_error(status, "index out of range");
    return false;
  }

  std::vector<Field> fields_;
  unsigned length_ = 0;
  int references_ = 1;
  bool fail_type_ = false;
};

class HostBuilder final : public IMetadataBuilderImpl<HostBuilder, HostStatusType> {
 public:
  explicit HostBuilder(std::vector<Field> fields) : fields_(std::move(fields)) { ++live_metadata; }
  ~HostBuilder() { --live_metadata; }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ != 0) return 1;
    delete this;
    return 0;
  }

  void setType(HostStatusType* s, unsigned i, unsigned type) override {
    if (at(s, i)) changed(fields_[i].type, type & ~1u);
  }
  void setSubType(HostStatusType* s, unsigned i, int sub_type) override {
    if (at(s, i)) changed(fields_[i].sub_type, sub_type);
  }
  void setLength(HostStatusType* s, unsigned i, unsigned length) override {
    if (at(s, i)) changed(fields_[i].length, length);
  }
  void setCharSet(HostStatusType* s, unsigned i, unsigned charset) override {
    if (at(s, i)) changed(fields_[i].charset, charset);
  }
  void setScale(HostStatusType* s, unsigned i, int scale) override {
    if (at(s, i)) changed(fields_[i].scale, scale);
  }
  void truncate(HostStatusType*, unsigned count) override {
    if (count < fields_.size()) {
      fields_.resize(count);
      changed_ = true;
    }
  }
  void moveNameToIndex(HostStatusType* s, const char*, unsigned) override {
    report_host_error(s, "moveNameToIndex is not used by this host");
  }
  void remove(HostStatusType* s, unsigned i) override {
    if (!at(s, i)) return;
    fields_.erase(fields_.begin() + i);
    changed_ = true;
  }
  unsigned addField(HostStatusType*) override {
    fields_.emplace_back();
    changed_ = true;
    return static_cast<unsigned>(fields_.size() - 1);
  }
  IMessageMetadata* getMetadata(HostStatusType*) override { return new HostMessage(fields_); }

  // Whether the module asked for another message than the declared one.
  bool was_changed() const { return changed_; }

 private:
  template <typename T>
  void changed(T& field, T value) {
    changed_ = changed_ || field != value;
    field = value;
  }
  bool at(HostStatusType* status, unsigned index) {
    if (index < fields_.size()) return true;
    report_host_error(status, "index out of range");
    return false;
  }

  std::vector<Field> fields_;
  int references_ = 1;
  bool changed_ = false;
};

IMetadataBuilder* HostMessage::getBuilder(HostStatusType*) { return new HostBuilder(fields_); }

// ---- Master, context, routine, plugin ----------------------------------

class HostMaster final : public IMasterImpl<HostMaster, HostStatusType> {
 public:
  IStatus* getStatus() override { return new HostStatus; }
  IProvider* getDispatcher() override { return nullptr; }
  IPluginManager* getPluginManager() override { return nullptr; }
  ITimerControl* getTimerControl() override { return nullptr; }
  IDtc* getDtc() override { return nullptr; }
  IAttachment* registerAttachment(IProvider*, IAttachment*) override { return nullptr; }
  ITransaction* registerTransaction(IAttachment*, ITransaction*) override { return nullptr; }
  IMetadataBuilder* getMetadataBuilder(HostStatusType*, unsigned count) override {
    return new HostBuilder(std::vector<Field>(count));
  }
  int serverMode(int) override { return 1; }
  IUtil* getUtilInterface() override { return nullptr; }
  IConfigManager* getConfigManager() override { return nullptr; }
  FB_BOOLEAN getProcessExiting() override { return FB_FALSE; }
};

HostMaster master;

class HostContext final : public IExternalContextImpl<HostContext, HostStatusType> {
 public:
  IMaster* getMaster() override { return &master; }
  IExternalEngine* getEngine(HostStatusType*) override { return nullptr; }
  // The blobs mode's, with a reference for the caller, as the engine's.
  IAttachment* getAttachment(HostStatusType*) override {
    if (blob_attachment) blob_attachment->addRef();
    return blob_attachment;
  }
  ITransaction* getTransaction(HostStatusType*) override {
    if (blob_transaction) blob_transaction->addRef();
    return blob_transaction;
  }
  static inline host_blobs::Attachment* blob_attachment = nullptr;
  static inline host_blobs::Transaction* blob_transaction = nullptr;
  const char* getUserName() override { return "SYSDBA"; }
  const char* getDatabaseName() override { return "udr_host"; }
  const char* getClientCharSet() override { return "NONE"; }
  int obtainInfoCode() override { return next_code_++; }
  void* getInfo(int code) override { return info_.count(code) ? info_[code] : nullptr; }
  void* setInfo(int code, void* value) override {
    void* old = getInfo(code);
    info_[code] = value;
    return old;
  }

 private:
  int next_code_ = 0;
  std::map<int, void*> info_;
};

// RoutineMetadata: hands out its messages with a reference of their own,
// which the module releases.
class HostRoutine final : public IRoutineMetadataImpl<HostRoutine, HostStatusType> {
 public:
  HostRoutine(std::string name, std::string entry_point, std::vector<Field> in, std::vector<Field> out)
      : name_(std::move(name)),
        entry_point_(std::move(entry_point)),
        in_(new HostMessage(std::move(in))),
        out_(new HostMessage(std::move(out))) {}
  ~HostRoutine() {
    in_->release();
    out_->release();
  }
  HostRoutine(const HostRoutine&) = delete;
  HostRoutine& operator=(const HostRoutine&) = delete;

  const char* getPackage(HostStatusType*) const override { return ""; }
  const char* getName(HostStatusType*) const override { return name_.c_str(); }
  const char* getEntryPoint(HostStatusType*) const override { return entry_point_.c_str(); }
  const char* getBody(HostStatusType*) const override { return ""; }
  IMessageMetadata* getInputMetadata(HostStatusType*) const override {
    in_->addRef();
    return in_;
  }
  IMessageMetadata* getOutputMetadata(HostStatusType*) const override {
    out_->addRef();
    return out_;
  }
  IMessageMetadata* getTriggerMetadata(HostStatusType*) const override { return nullptr; }
  const char* getTriggerTable(HostStatusType*) const override { return nullptr; }
  unsigned getTriggerType(HostStatusType*) const override { return 0; }

  HostMessage* in() const { return in_; }
  HostMessage* out() const { return out_; }

 private:
  std::string name_, entry_point_;
  HostMessage* in_;
  HostMessage* out_;
};

class HostPlugin final : public IUdrPluginImpl<HostPlugin, HostStatusType> {
 public:
  IMaster* getMaster() override { return &master; }
  void registerFunction(HostStatusType*, const char* name, IUdrFunctionFactory* factory) override {
    functions[name] = factory;
  }
  void registerProcedure(HostStatusType*, const char* name, IUdrProcedureFactory*) override {
    fail(std::string("the module registers a procedure: ") + name);
  }
  void registerTrigger(HostStatusType*, const char* name, IUdrTriggerFactory*) override {
    fail(std::string("the module registers a trigger: ") + name);
  }

  std::map<std::string, IUdrFunctionFactory*> functions;
};

// ---- The module -----------------------------------------------------------

using EntryPoint = FB_BOOLEAN* (*)(IStatus*, FB_BOOLEAN*, IUdrPlugin*);

class Module {
 public:
  explicit Module(const std::string& path) {
#ifdef _WIN32
    handle_ = LoadLibraryA(path.c_str());
    if (!handle_)
      throw std::runtime_error("cannot load " + path + ": error " + std::to_string(GetLastError()));
    auto* symbol = GetProcAddress(handle_, "firebird_udr_plugin");
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(dlerror());
    void* symbol = dlsym(handle_, "firebird_udr_plugin");
#endif
    if (!symbol) throw std::runtime_error("no firebird_udr_plugin in " + path);
    EntryPoint entry;
    std::memcpy(&entry, &symbol, sizeof entry);
    HostStatus status;
    their_unload_flag_ = entry(&status, &my_unload_flag_, &plugin);
    if (status.failed()) throw std::runtime_error("firebird_udr_plugin failed: " + status.as_isql_prints());
    if (!their_unload_flag_) throw std::runtime_error("firebird_udr_plugin returned no unload flag");
  }
  ~Module() {
    // As the engine's UdrPluginImpl: the module must not write to us after.
    *their_unload_flag_ = FB_TRUE;
#ifdef _WIN32
    FreeLibrary(handle_);
#else
    dlclose(handle_);
#endif
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  HostPlugin plugin;

 private:
#ifdef _WIN32
  HMODULE handle_ = nullptr;
#else
  void* handle_ = nullptr;
#endif
  FB_BOOLEAN my_unload_flag_ = FB_FALSE;
  FB_BOOLEAN* their_unload_flag_ = nullptr;
};

// ---- Declarations ---------------------------------------------------------

struct Declaration {
  std::string name;  // as the engine stores it, upper case
  std::string entry;
  std::vector<Field> in;
  std::vector<Field> out;
};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Character set id and bytes per character, as RDB$CHARACTER_SETS has them.
struct Charset {
  unsigned id;
  unsigned bytes_per_char;
};
const std::map<std::string, Charset> charsets = {
    {"NONE", {0, 1}},       {"OCTETS", {1, 1}},  {"ASCII", {2, 1}},   {"UTF8", {4, 4}},
    {"ISO8859_2", {22, 1}}, {"DOS852", {45, 1}}, {"WIN1250", {51, 1}}};

// A statement in tokens: words (upper-cased), 'literals' (with their
// quotes, as written) and the marks ( ) , one each.
std::vector<std::string> tokens_of(const std::string& statement) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < statement.size();) {
    const unsigned char c = static_cast<unsigned char>(statement[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '\'') {
      const auto end = statement.find('\'', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unterminated literal: " + statement);
      tokens.push_back(statement.substr(i, end - i + 1));
      i = end + 1;
    } else if (std::isalnum(c) || c == '_' || c == '$') {
      std::size_t end = i;
      while (end < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[end])) ||
                                        statement[end] == '_' || statement[end] == '$'))
        ++end;
      tokens.push_back(upper(statement.substr(i, end - i)));
      i = end;
    } else {
      tokens.emplace_back(1, statement[i++]);
    }
  }
  return tokens;
}

using Tokens = std::vector<std::string>;

// A parameter or result type as the engine describes it; the databases of
// the tests have NONE as their default character set.
Field field_of(const std::string& name, const Tokens& type) {
  Field field;
  field.name = upper(name);
  auto unknown = [&] {
    std::string text;
    for (const auto& token : type) text += token + ' ';
    return std::runtime_error("type unknown to the host: " + text);
  };
  if (type.empty()) throw unknown();
  if ((type[0] == "VARCHAR" || type[0] == "CHAR") && type.size() >= 4 && type[1] == "(" && type[3] == ")") {
    std::string charset_name = "NONE";
    if (type.size() == 7 && type[4] == "CHARACTER" && type[5] == "SET")
      charset_name = type[6];
    else if (type.size() != 4)
      throw unknown();
    const auto charset = charsets.find(charset_name);
    if (charset == charsets.end())
      throw std::runtime_error("character set unknown to the host: " + charset_name);
    field.type = type[0] == "VARCHAR" ? SQL_VARYING : SQL_TEXT;
    field.charset = charset->second.id;
    field.sub_type = static_cast<int>(charset->second.id);  // the default collation
    field.length = static_cast<unsigned>(std::stoul(type[2])) * charset->second.bytes_per_char;
  } else if (type[0] == "BLOB") {
    // BLOB SUB_TYPE TEXT|BINARY|n [CHARACTER SET cs]: an ISC_QUAD.
    if (type.size() < 3 || type[1] != "SUB_TYPE" || (type.size() != 3 && type.size() != 6)) throw unknown();
    field.type = SQL_BLOB;
    field.sub_type = type[2] == "TEXT" ? isc_blob_text : type[2] == "BINARY" ? 0 : std::stoi(type[2]);
    if (type.size() == 6) {
      if (type[3] != "CHARACTER" || type[4] != "SET") throw unknown();
      const auto charset = charsets.find(type[5]);
      if (charset == charsets.end())
        throw std::runtime_error("character set unknown to the host: " + type[5]);
      field.charset = charset->second.id;
    }
    field.length = sizeof(ISC_QUAD);
  } else if (type.size() == 1 && (type[0] == "INTEGER" || type[0] == "INT")) {
    field.type = SQL_LONG;
    field.length = sizeof(ISC_LONG);
  } else if (type.size() == 1 && type[0] == "SMALLINT") {
    field.type = SQL_SHORT;
    field.length = sizeof(ISC_SHORT);
  } else if (type.size() == 1 && type[0] == "BIGINT") {
    field.type = SQL_INT64;
    field.length = sizeof(ISC_INT64);
  } else {
    throw unknown();
  }
  return field;
}

std::string without_comments(const std::string& script) {
  std::string text;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script.compare(i, 2, "/*") == 0) {
      i = script.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (script.compare(i, 2, "--") == 0) {
      i = script.find('\n', i);
      if (i == std::string::npos) break;
    } else if (script[i] == '\'') {  // a literal, comment markers and all
      const auto end = script.find('\'', i + 1);
      text += script.substr(i, end - i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else {
      text += script[i];
    }
  }
  return text;
}

// CREATE [OR ALTER] | ALTER | RECREATE FUNCTION name (parameters) RETURNS
// type EXTERNAL NAME 'module!entry' ENGINE UDR, or nullopt for any other
// statement.
std::optional<Declaration> declaration_of(const Tokens& t) {
  std::size_t i = 0;
  auto next_is = [&](const char* word) {
    if (i < t.size() && t[i] == word) {
      ++i;
      return true;
    }
    return false;
  };
  if (next_is("CREATE")) {
    if (next_is("OR") && !next_is("ALTER")) return std::nullopt;
  } else if (!next_is("ALTER") && !next_is("RECREATE")) {
    return std::nullopt;
  }
  if (!next_is("FUNCTION") || i + 1 >= t.size()) return std::nullopt;
  Declaration declaration;
  declaration.name = t[i++];
  if (!next_is("(")) return std::nullopt;
  Tokens parameter;
  auto add_parameter = [&] {
    if (parameter.empty()) return;
    declaration.in.push_back(field_of(parameter[0], Tokens(parameter.begin() + 1, parameter.end())));
    parameter.clear();
  };
  for (int depth = 1; depth > 0; ++i) {
    if (i >= t.size()) return std::nullopt;
    if (t[i] == "(") ++depth;
    if (t[i] == ")") --depth;
    if (depth == 0 || (depth == 1 && t[i] == ","))
      add_parameter();
    else
      parameter.push_back(t[i]);
  }
  if (!next_is("RETURNS")) return std::nullopt;
  Tokens result;
  while (i < t.size() && t[i] != "EXTERNAL") result.push_back(t[i++]);
  if (!next_is("EXTERNAL") || !next_is("NAME") || i >= t.size() || t[i].front() != '\'') return std::nullopt;
  const std::string name = t[i++];
  const auto bang = name.find('!');
  if (bang == std::string::npos || !next_is("ENGINE") || !next_is("UDR") || i != t.size())
    return std::nullopt;
  declaration.entry = name.substr(bang + 1, name.size() - bang - 2);
  declaration.out.push_back(field_of(declaration.name, result));
  return declaration;
}

// The script cut at each ';' outside a literal (a message may hold one).
std::vector<std::string> statements_of(const std::string& script) {
  std::vector<std::string> statements(1);
  bool in_literal = false;
  for (const char c : script) {
    if (c == '\'') in_literal = !in_literal;
    if (c == ';' && !in_literal)
      statements.emplace_back();
    else
      statements.back() += c;
  }
  return statements;
}

// The text of EXECUTE STATEMENT 'text', its quotes undoubled, as the
// declaration scripts run each declaration (only where the function is not
// declared yet); any other statement as it is.
std::string executed_text(const std::string& statement) {
  const std::string keyword = "EXECUTE STATEMENT";
  const auto at = statement.find(keyword);
  if (at == std::string::npos) return statement;
  const auto open = statement.find_first_not_of(" \t\r\n", at + keyword.size());
  const auto close = statement.rfind('\'');
  if (open == std::string::npos || statement[open] != '\'' || close <= open) return statement;
  std::string text;
  for (auto i = open + 1; i < close; ++i) {
    text += statement[i];
    if (statement[i] == '\'' && statement[i + 1] == '\'') ++i;
  }
  return text;
}

// Every UDR function declaration of a script, in order; other statements
// are passed over.
std::vector<Declaration> declarations_of(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::stringstream content;
  content << file.rdbuf();
  std::vector<Declaration> declarations;
  for (const std::string& statement : statements_of(without_comments(content.str()))) {
    if (auto declaration = declaration_of(tokens_of(executed_text(statement))))
      declarations.push_back(std::move(*declaration));
  }
  return declarations;
}

// ---- Calls ----------------------------------------------------------------

// One declared function, as the engine holds it: set up once, its
// instance made at the first call and disposed at the end.
class Routine {
 public:
  Routine(Module& module, const Declaration& declaration)
      : routine_(declaration.name, declaration.entry, declaration.in, declaration.out) {
    const auto factory = module.plugin.functions.find(declaration.entry);
    factory_ = factory == module.plugin.functions.end() ? nullptr : factory->second;
  }
  ~Routine() {
    if (function_) function_->dispose();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool found() const { return factory_ != nullptr; }
  HostRoutine& metadata() { return routine_; }

  // The factory's setup with builders of the declared messages. Returns
  // the error, if any.
  std::optional<std::string> setup() {
    HostStatus status;
    HostStatusType wrapper(&status);
    auto* in = routine_.in()->getBuilder(nullptr);
    auto* out = routine_.out()->getBuilder(nullptr);
    factory_->setup(&wrapper, &context_, &routine_, in, out);
    if (!status.failed() &&
        (static_cast<HostBuilder*>(in)->was_changed() || static_cast<HostBuilder*>(out)->was_changed())) {
      fail(routine_.getName(nullptr) + std::string(": setup asks for messages of another shape"));
    }
    in->release();
    out->release();
    if (status.failed()) return status.as_isql_prints();
    return std::nullopt;
  }

  // newItem at the first call, then execute. Returns the error, if any.
  std::optional<std::string> execute(unsigned char* in, unsigned char* out) {
    HostStatus status;
    HostStatusType wrapper(&status);
    if (!function_) {
      function_ = factory_->newItem(&wrapper, &context_, &routine_);
      if (status.failed()) return status.as_isql_prints();
      if (!function_) return "newItem gave no function";
    }
    function_->execute(&wrapper, &context_, in, out);
    if (status.failed()) return status.as_isql_prints();
    return std::nullopt;
  }

 private:
  HostRoutine routine_;
  HostContext context_;
  IUdrFunctionFactory* factory_ = nullptr;
  IExternalFunction* function_ = nullptr;
};

using Bytes = std::string;

// A value in its field as the engine writes it: a VARCHAR with its length
// word, a CHAR padded with spaces, a number (the text's length, where text
// is given for one) at its own width.
void write_field(std::vector<unsigned char>& buffer, const Field& field, const std::optional<Bytes>& text,
                 std::optional<ISC_LONG> number) {
  const bool null = field.type == SQL_VARYING || field.type == SQL_TEXT ? !text : !number && !text;
  const ISC_SHORT flag = null ? -1 : 0;
  std::memcpy(buffer.data() + field.null_offset, &flag, sizeof flag);
  if (null) return;
  unsigned char* value = buffer.data() + field.offset;
  const ISC_INT64 n = number ? *number : static_cast<ISC_INT64>(text ? text->size() : 0);
  switch (field.type) {
    case SQL_VARYING: {
      const auto length = static_cast<ISC_USHORT>(std::min<std::size_t>(text->size(), field.length));
      std::memcpy(value, &length, sizeof length);
      std::memcpy(value + sizeof length, text->data(), length);
      break;
    }
    case SQL_TEXT:
      std::memset(value, ' ', field.length);
      std::memcpy(value, text->data(), std::min<std::size_t>(text->size(), field.length));
      break;
    case SQL_SHORT: {
      const auto v = static_cast<ISC_SHORT>(n);
      std::memcpy(value, &v, sizeof v);
      break;
    }
    case SQL_LONG: {
      const auto v = static_cast<ISC_LONG>(n);
      std::memcpy(value, &v, sizeof v);
      break;
    }
    case SQL_INT64:
      std::memcpy(value, &n, sizeof n);
      break;
  }
}

// An input message: the text (or NULL) in the first field, the codes (or
// NULL) in the fields after it.
std::vector<unsigned char> input_message(HostMessage& message, const std::optional<Bytes>& text,
                                         const std::vector<std::optional<ISC_LONG>>& codes) {
  std::vector<unsigned char> buffer(message.getMessageLength(nullptr), 0);
  const auto& fields = message.fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == 0)
      write_field(buffer, fields[0], text, std::nullopt);
    else
      write_field(buffer, fields[i], std::nullopt,
                  i - 1 < codes.size() ? codes[i - 1] : std::optional<ISC_LONG>(4));
  }
  return buffer;
}

constexpr unsigned char unwritten = 0xCC;

std::string hex_of(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The result field of an output message: its bytes, or nullopt for NULL.
std::optional<Bytes> output_text(const HostMessage& message, const std::vector<unsigned char>& buffer) {
  const Field& field = message.fields()[0];
  ISC_SHORT flag;
  std::memcpy(&flag, buffer.data() + field.null_offset, sizeof flag);
  if (flag != 0) return std::nullopt;
  ISC_USHORT length;
  std::memcpy(&length, buffer.data() + field.offset, sizeof length);
  if (length > field.length) {
    fail("result longer than its field: " + std::to_string(length));
    return Bytes();
  }
  return Bytes(reinterpret_cast<const char*>(buffer.data() + field.offset + sizeof length), length);
}

std::optional<ISC_LONG> output_integer(const HostMessage& message, const std::vector<unsigned char>& buffer) {
  const Field& field = message.fields()[0];
  ISC_SHORT flag;
  std::memcpy(&flag, buffer.data() + field.null_offset, sizeof flag);
  if (flag != 0) return std::nullopt;
  ISC_LONG value;
  std::memcpy(&value, buffer.data() + field.offset, sizeof value);
  return value;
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
  const std::vector<std::string> names = {"cs_convert",       "cs_out",   "cs_out_def",  "cs_out_upper",
                                          "cs_out_upper_def", "cs_upper", "cs_upper_def"};  // ORDER BY name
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
  return failures == 0 ? 0 : 1;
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
  return failures == 0 ? 0 : 1;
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
  ISC_SHORT flag;
  std::memcpy(&flag, out.data() + field.null_offset, sizeof flag);
  if (flag != 0) return run;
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

// What cs_repair gives for a value it takes whole.
Bytes repaired_whole(Routine& twin, const Bytes& value) {
  auto in = input_message(*twin.metadata().in(), value, {});
  std::vector<unsigned char> out(twin.metadata().out()->getMessageLength(nullptr), unwritten);
  if (const auto error = twin.execute(in.data(), out.data())) fail("cs_repair: " + *error);
  return output_text(*twin.metadata().out(), out).value_or("NULL");
}

// cs_repair_blob's memos with the bytes cs_repair gives for them: whole up
// to 2000 bytes; past the 65536 bytes it decides by, a UTF-8 sentence of 78
// bytes over and over (so that segments and the module's buffer cut its
// characters), repaired sentence by sentence, and left as it is where its
// end holds what cs_repair leaves alone, which the module learns only there.
std::vector<std::pair<Bytes, Bytes>> repair_cases(Routine& twin, const std::vector<Bytes>& values) {
  std::vector<std::pair<Bytes, Bytes>> cases;
  const Bytes sentence = "Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece. ";
  Bytes utf_8;
  while (utf_8.size() <= 70000) utf_8 += sentence;
  for (const Bytes& value : values) {
    if (value.size() <= 2000) cases.emplace_back(value, repaired_whole(twin, value));
  }
  for (const Bytes& end : {sentence.substr(0, 5), Bytes("\xC5"), Bytes("x\xE2\x86\x92"), Bytes(1, '\0')}) {
    const Bytes value = sentence + end;
    cases.emplace_back(value, repaired_whole(twin, value));
  }
  Bytes repaired;
  const Bytes repaired_sentence = repaired_whole(twin, sentence);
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
                                     czech.substr(0, 5000) + '\0' + czech};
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
    Routine& twin = *routines.at(entry.substr(0, entry.size() - 5));
    const bool detect = declaration.out[0].type == SQL_LONG;
    // Each value with the bytes expected, where the twin's in pieces are not.
    std::vector<std::pair<Bytes, std::optional<Bytes>>> cases;
    if (entry == "cs_repair_blob") {
      for (auto& [value, expected] : repair_cases(twin, values)) cases.emplace_back(value, expected);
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
          const Bytes text = value.substr(0, value.find('\0'));
          if (text.size() <= 2000) {
            auto in = input_message(*twin.metadata().in(), text, {});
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
  return failures == 0 ? 0 : 1;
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
      // The engine's answers, from tests/udr/detect_cases.expected.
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
    // Windows-1250 (tests/udr/repair_cases.sh has the engine's answers).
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
  return failures == 0 ? 0 : 1;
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
    return failures == 0 ? status : 1;
  } catch (const std::exception& e) {
    std::cerr << "udr_host: " << e.what() << '\n';
    return 2;
  }
}
