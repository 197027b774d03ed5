// SPDX-License-Identifier: MIT
// libFuzzer target: the UDR module's call of one of the seven, of cs_detect, cs_repair, cs_decide or
// cs_repair_mix, from the engine's input message to its output message (src/quelvar_udr/call.*,
// detect_layout.*, repair_call.*), under declarations of any shape. The messages are
// laid out as Firebird 3.0's MsgMetadata lays them out and filled as the engine fills them (a VARCHAR's
// length word at most its capacity, anything else any bytes), each in a block of its own exact size. A
// declaration of the module's shape must be served, and its result match the column-search model; any other
// shape must be refused with nothing written.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "detect/detect.hpp"
#include "engine_message_layout.hpp"
#include "entry_point_cases.hpp"
#include "quelvar_udr/call.hpp"
#include "quelvar_udr/detect_layout.hpp"
#include "quelvar_udr/repair_call.hpp"
#include "reference_model.hpp"
#include "repair/repair.hpp"

namespace {

using namespace Firebird;
using quelvar::cases::Function;
using StatusType = CheckStatusWrapper;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned short word() { return static_cast<unsigned short>(byte() | byte() << 8); }
  void fill(unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = byte();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// ---- The engine's side: a status, messages, a routine ----------------------

class FuzzStatus final : public IStatusImpl<FuzzStatus, StatusType> {
 public:
  void dispose() override {}
  void init() override { errors_ = empty; }
  unsigned getState() const override { return errors_[1] != 0 ? STATE_ERRORS : 0; }
  void setErrors2(unsigned, const intptr_t* value) override { setErrors(value); }
  void setWarnings2(unsigned, const intptr_t*) override {}
  void setErrors(const intptr_t* value) override { errors_ = {value[0], value[1]}; }
  void setWarnings(const intptr_t*) override {}
  const intptr_t* getErrors() const override { return errors_.data(); }
  const intptr_t* getWarnings() const override { return empty.data(); }
  IStatus* clone() const override { return nullptr; }

  intptr_t error() const { return errors_[1]; }

 private:
  static constexpr std::array<intptr_t, 3> empty = {isc_arg_gds, 0, isc_arg_end};
  std::array<intptr_t, 3> errors_ = empty;
};

struct Field {
  unsigned type = 0;  // with the nullable bit, as the engine hands it over
  unsigned length = 0;
  int scale = 0;
  unsigned charset = 0;
  unsigned offset = 0;
  unsigned null_offset = 0;
};

class FuzzMessage final : public IMessageMetadataImpl<FuzzMessage, StatusType> {
 public:
  explicit FuzzMessage(std::vector<Field> fields) : fields_(std::move(fields)) {
    length_ = quelvar::test::lay_out_message(fields_);
  }

  void addRef() override { ++references_; }
  int release() override { return --references_; }  // owned by the fuzz target

  unsigned getCount(StatusType*) override { return static_cast<unsigned>(fields_.size()); }
  const char* getField(StatusType*, unsigned) override { return ""; }
  const char* getRelation(StatusType*, unsigned) override { return ""; }
  const char* getOwner(StatusType*, unsigned) override { return ""; }
  const char* getAlias(StatusType*, unsigned) override { return ""; }
  unsigned getType(StatusType*, unsigned i) override { return field(i).type; }
  FB_BOOLEAN isNullable(StatusType*, unsigned i) override { return field(i).type & 1u ? FB_TRUE : FB_FALSE; }
  int getSubType(StatusType*, unsigned) override { return 0; }
  unsigned getLength(StatusType*, unsigned i) override { return field(i).length; }
  int getScale(StatusType*, unsigned i) override { return field(i).scale; }
  unsigned getCharSet(StatusType*, unsigned i) override { return field(i).charset; }
  unsigned getOffset(StatusType*, unsigned i) override { return field(i).offset; }
  unsigned getNullOffset(StatusType*, unsigned i) override { return field(i).null_offset; }
  IMetadataBuilder* getBuilder(StatusType*) override { return nullptr; }
  unsigned getMessageLength(StatusType*) override { return length_; }

  const Field& field(unsigned i) const {
    if (i >= fields_.size()) {
      std::fprintf(stderr, "the module asked for parameter %u of %zu\n", i, fields_.size());
      std::abort();
    }
    return fields_[i];
  }
  unsigned length() const { return length_; }
  int references() const { return references_; }

 private:
  std::vector<Field> fields_;
  unsigned length_ = 0;
  int references_ = 1;
};

class FuzzRoutine final : public IRoutineMetadataImpl<FuzzRoutine, StatusType> {
 public:
  FuzzRoutine(FuzzMessage& in, FuzzMessage& out) : in_(in), out_(out) {}

  const char* getPackage(StatusType*) const override { return ""; }
  const char* getName(StatusType*) const override { return ""; }
  const char* getEntryPoint(StatusType*) const override { return ""; }
  const char* getBody(StatusType*) const override { return ""; }
  IMessageMetadata* getInputMetadata(StatusType*) const override {
    in_.addRef();
    return &in_;
  }
  IMessageMetadata* getOutputMetadata(StatusType*) const override {
    out_.addRef();
    return &out_;
  }
  IMessageMetadata* getTriggerMetadata(StatusType*) const override { return nullptr; }
  const char* getTriggerTable(StatusType*) const override { return nullptr; }
  unsigned getTriggerType(StatusType*) const override { return 0; }

 private:
  FuzzMessage& in_;
  FuzzMessage& out_;
};

// ---- The declarations ----------------------------------------------------

// Mostly the types and character sets a declaration of the module takes and
// their neighbours, now and then any value.
unsigned type_of(std::uint8_t kind, Reader& reader) {
  constexpr unsigned types[] = {SQL_VARYING, SQL_VARYING + 1, SQL_LONG,  SQL_LONG + 1,
                                SQL_TEXT,    SQL_SHORT,       SQL_INT64, SQL_BLOB};
  return kind < 0xF0 ? types[kind % 8] : reader.word();
}

unsigned charset_of(std::uint8_t kind) {
  constexpr unsigned charsets[] = {0, 1, 0, 1, 2, 51, 52, 4};
  return kind < 0xF0 ? charsets[kind % 8] : kind;
}

Field field_of(Reader& reader) {
  Field field;
  field.type = type_of(reader.byte(), reader);
  field.charset = charset_of(reader.byte());
  // Lengths up to the engine's 32765 bytes of a VARCHAR; an INTEGER is 4.
  field.length = (field.type & ~1u) == SQL_LONG ? 4 : reader.word() % 32766;
  const std::uint8_t scale = reader.byte();
  field.scale = scale < 0xE0 ? 0 : static_cast<int>(scale % 5) - 2;
  return field;
}

bool is_string(const Field& field) {
  return (field.type & ~1u) == SQL_VARYING && (field.charset == 0 || field.charset == 1);
}

bool is_integer(const Field& field) { return (field.type & ~1u) == SQL_LONG && field.scale == 0; }

// The module's shape: text VARCHAR(n) in NONE or OCTETS, then one INTEGER per
// code, returning a VARCHAR(m) in NONE or OCTETS with m >= n.
bool is_served(const std::vector<Field>& in, const std::vector<Field>& out, unsigned code_count) {
  if (in.size() != 1 + code_count || out.size() != 1) return false;
  if (!is_string(in[0]) || !is_string(out[0]) || out[0].length < in[0].length) return false;
  for (unsigned i = 1; i < in.size(); ++i) {
    if (!is_integer(in[i])) return false;
  }
  return true;
}

// cs_detect's shape: text VARCHAR(n) in NONE or OCTETS, returning an INTEGER;
// cs_decide's has an INTEGER mix after the text.
bool is_served_integer(const std::vector<Field>& in, const std::vector<Field>& out, unsigned integers) {
  if (in.size() != 1 + integers || out.size() != 1 || !is_string(in[0]) || !is_integer(out[0])) return false;
  for (unsigned i = 1; i < in.size(); ++i) {
    if (!is_integer(in[i])) return false;
  }
  return true;
}

// ---- The messages --------------------------------------------------------

struct Functions {
  Function model;
  const quelvar::sql::Function& function;
};
#define QUELVAR_FUNCTIONS_ENTRY(short_name, name, codes) {Function::short_name, quelvar::sql::name},
const Functions functions[] = {QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_FUNCTIONS_ENTRY)};
#undef QUELVAR_FUNCTIONS_ENTRY

[[noreturn]] void fail(const char* what, const char* function) {
  std::fprintf(stderr, "%s: %s\n", what, function);
  std::abort();
}

[[noreturn]] void fail(const char* what, Function function) {
  fail(what, quelvar::cases::function_names[static_cast<int>(function)]);
}

// Whether the message holds the bytes it held before (std::equal: an empty
// message has no address memcmp may take).
bool unchanged(const unsigned char* message, const std::vector<unsigned char>& before) {
  return std::equal(before.begin(), before.end(), message);
}

template <typename T>
T read_at(const unsigned char* message, unsigned offset) {
  T value;
  std::memcpy(&value, message + offset, sizeof value);
  return value;
}

// A message in a block of its own exact size: any bytes, then each VARCHAR's
// length word cut to its capacity, as the engine keeps it.
unsigned char* input_message(const FuzzMessage& message, const std::vector<Field>& fields, Reader& reader) {
  auto* bytes = static_cast<unsigned char*>(std::malloc(std::max(message.length(), 1u)));
  reader.fill(bytes, message.length());
  for (const Field& field : fields) {
    if ((field.type & ~1u) != SQL_VARYING) continue;
    const auto length =
        static_cast<ISC_USHORT>(read_at<ISC_USHORT>(bytes, field.offset) % (field.length + 1));
    std::memcpy(bytes + field.offset, &length, sizeof length);
  }
  return bytes;
}

// The model's code for a code parameter: SQL NULL is the plain row, as an
// out-of-range code is.
std::int32_t code_in(const unsigned char* in, const std::vector<Field>& fields, unsigned index,
                     unsigned code_count) {
  if (index >= code_count) return 0;
  const Field& field = fields[1 + index];
  return read_at<ISC_SHORT>(in, field.null_offset) != 0 ? 0 : read_at<ISC_LONG>(in, field.offset);
}

void check_served_call(const Functions& f, const std::vector<Field>& in_fields, const unsigned char* in,
                       const std::vector<Field>& out_fields, const unsigned char* out,
                       const FuzzStatus& status, const std::vector<unsigned char>& out_before) {
  const Field& text = in_fields[0];
  const Field& result = out_fields[0];
  if (read_at<ISC_SHORT>(in, text.null_offset) != 0) {
    if (status.error() != 0 || read_at<ISC_SHORT>(out, result.null_offset) == 0)
      fail("NULL text not answered by NULL", f.model);
    return;
  }
  const auto length = read_at<ISC_USHORT>(in, text.offset);
  const std::string value(reinterpret_cast<const char*>(in + text.offset + sizeof length), length);
  const std::string up_to_nul = value.substr(0, value.find('\0'));
  const unsigned code_count = f.function.code_count;
  const auto want = model::expected(f.model, up_to_nul, code_in(in, in_fields, 0, code_count),
                                    code_in(in, in_fields, 1, code_count));
  if (up_to_nul.size() > result.length) {  // only where the result is declared shorter
    if (status.error() != isc_arith_except) fail("no truncation error", f.model);
    if (!unchanged(out, out_before)) fail("written despite the error", f.model);
    return;
  }
  if (status.error() != 0) fail("an error for a value that fits", f.model);
  if (read_at<ISC_SHORT>(out, result.null_offset) != 0) fail("result NULL", f.model);
  if (read_at<ISC_USHORT>(out, result.offset) != want.bytes.size()) fail("result of another length", f.model);
  if (std::memcmp(out + result.offset + sizeof(ISC_USHORT), want.bytes.data(), want.bytes.size()) != 0)
    fail("result differs from the model", f.model);
}

// cs_detect answers for the text up to its first NUL, as the seven read it.
void check_served_detect(const std::vector<Field>& in_fields, const unsigned char* in,
                         const std::vector<Field>& out_fields, const unsigned char* out,
                         const FuzzStatus& status) {
  const Field& text = in_fields[0];
  const Field& result = out_fields[0];
  if (status.error() != 0) fail("an error", "cs_detect");
  const bool null = read_at<ISC_SHORT>(in, text.null_offset) != 0;
  if ((read_at<ISC_SHORT>(out, result.null_offset) != 0) != null)
    fail("NULL text not answered by NULL", "cs_detect");
  if (null) return;
  const auto length = read_at<ISC_USHORT>(in, text.offset);
  const std::string value(reinterpret_cast<const char*>(in + text.offset + sizeof length), length);
  if (read_at<ISC_LONG>(out, result.offset) != quelvar::cs_detect(value.substr(0, value.find('\0'))))
    fail("not the answer for the text up to its first NUL", "cs_detect");
}

// cs_repair answers for the whole text, and its result fits.
void check_served_repair(const std::vector<Field>& in_fields, const unsigned char* in,
                         const std::vector<Field>& out_fields, const unsigned char* out,
                         const FuzzStatus& status) {
  const Field& text = in_fields[0];
  const Field& result = out_fields[0];
  if (status.error() != 0) fail("an error", "cs_repair");
  const bool null = read_at<ISC_SHORT>(in, text.null_offset) != 0;
  if ((read_at<ISC_SHORT>(out, result.null_offset) != 0) != null)
    fail("NULL text not answered by NULL", "cs_repair");
  if (null) return;
  const auto length = read_at<ISC_USHORT>(in, text.offset);
  const std::string want = quelvar::cs_repair_string(
      std::string(reinterpret_cast<const char*>(in + text.offset + sizeof length), length));
  if (read_at<ISC_USHORT>(out, result.offset) != want.size() ||
      std::memcmp(out + result.offset + sizeof(ISC_USHORT), want.data(), want.size()) != 0)
    fail("not cs_repair's text", "cs_repair");
}

// The whole text of the message, NULs and all.
std::string whole_text(const std::vector<Field>& in_fields, const unsigned char* in) {
  const Field& text = in_fields[0];
  const auto length = read_at<ISC_USHORT>(in, text.offset);
  return std::string(reinterpret_cast<const char*>(in + text.offset + sizeof length), length);
}

// What a call with a mix must do: NULL text gives NULL whatever the mix;
// a mix out of range is an error that writes nothing; otherwise the answer
// of decide_and_repair with its prior. Returns that answer, or nullopt
// where the call is checked already.
std::optional<quelvar::repair::Decision> expected_decision(const char* name,
                                                           const std::vector<Field>& in_fields,
                                                           const unsigned char* in, const Field& result,
                                                           const unsigned char* out, const FuzzStatus& status,
                                                           const std::vector<unsigned char>& out_before,
                                                           std::string& repaired) {
  if (read_at<ISC_SHORT>(in, in_fields[0].null_offset) != 0) {
    if (status.error() != 0 || read_at<ISC_SHORT>(out, result.null_offset) == 0)
      fail("NULL text not answered by NULL", name);
    return std::nullopt;
  }
  const Field& mix = in_fields[1];
  std::optional<quelvar::detect::Prior> prior;
  if (read_at<ISC_SHORT>(in, mix.null_offset) == 0) {
    prior = quelvar::detect::prior_of_mix(read_at<ISC_LONG>(in, mix.offset));
    if (!prior) {
      if (status.error() != isc_random) fail("a mix out of range not refused", name);
      if (!unchanged(out, out_before)) fail("written despite the error", name);
      return std::nullopt;
    }
  }
  if (status.error() != 0) fail("an error", name);
  if (read_at<ISC_SHORT>(out, result.null_offset) != 0) fail("result NULL", name);
  const std::string value = whole_text(in_fields, in);
  repaired.assign(value.size(), '\0');
  return quelvar::repair::decide_and_repair(reinterpret_cast<const quelvar::Byte*>(value.data()),
                                            value.size(), prior ? &*prior : nullptr,
                                            reinterpret_cast<quelvar::Byte*>(repaired.data()));
}

// cs_decide answers for the whole text, by the mix's prior.
void check_served_decide(const std::vector<Field>& in_fields, const unsigned char* in,
                         const std::vector<Field>& out_fields, const unsigned char* out,
                         const FuzzStatus& status, const std::vector<unsigned char>& out_before) {
  std::string repaired;
  const auto want =
      expected_decision("cs_decide", in_fields, in, out_fields[0], out, status, out_before, repaired);
  if (want && read_at<ISC_LONG>(out, out_fields[0].offset) != want->code)
    fail("not decide_and_repair's code", "cs_decide");
}

// cs_repair_mix gives the text decide_and_repair writes, by the mix's prior.
void check_served_repair_mix(const std::vector<Field>& in_fields, const unsigned char* in,
                             const std::vector<Field>& out_fields, const unsigned char* out,
                             const FuzzStatus& status, const std::vector<unsigned char>& out_before) {
  std::string repaired;
  const auto want =
      expected_decision("cs_repair_mix", in_fields, in, out_fields[0], out, status, out_before, repaired);
  if (!want) return;
  const Field& result = out_fields[0];
  if (read_at<ISC_USHORT>(out, result.offset) != want->length ||
      std::memcmp(out + result.offset + sizeof(ISC_USHORT), repaired.data(), want->length) != 0)
    fail("not decide_and_repair's text", "cs_repair_mix");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader(data, size);
  // One of the seven, or (8th) cs_detect, (9th) cs_repair, which has cs_out's
  // shape, (10th) cs_decide, which has cs_detect's with a mix, or (11th)
  // cs_repair_mix, which has cs_out_def's.
  const std::uint8_t chosen = reader.byte() % 11;
  const bool detect = chosen == 7;
  const bool repair = chosen == 8;
  const bool decide = chosen == 9;
  const bool repair_mix = chosen == 10;
  const bool integer_result = detect || decide;
  const Functions& f = functions[integer_result ? 0 : repair ? 6 : repair_mix ? 3 : chosen];
  const char* name = detect       ? "cs_detect"
                     : repair     ? "cs_repair"
                     : decide     ? "cs_decide"
                     : repair_mix ? "cs_repair_mix"
                                  : quelvar::cases::function_names[static_cast<int>(f.model)];
  // How many input parameters the declaration has: mostly the function's own.
  const std::uint8_t shape = reader.byte();
  const unsigned code_count = detect ? 0 : decide ? 1 : f.function.code_count;
  const unsigned in_count = shape < 0xC0 ? 1 + code_count : shape % 5;
  const unsigned out_count = shape < 0xC0 || shape % 2 == 0 ? 1 : 2;
  std::vector<Field> in_fields, out_fields;
  for (unsigned i = 0; i < in_count; ++i) in_fields.push_back(field_of(reader));
  for (unsigned i = 0; i < out_count; ++i) out_fields.push_back(field_of(reader));

  FuzzMessage in_message(in_fields), out_message(out_fields);
  in_fields.clear();
  out_fields.clear();
  for (unsigned i = 0; i < in_count; ++i) in_fields.push_back(in_message.field(i));
  for (unsigned i = 0; i < out_count; ++i) out_fields.push_back(out_message.field(i));
  FuzzRoutine routine(in_message, out_message);

  FuzzStatus fuzz_status;
  quelvar::udr::Status status(&fuzz_status);
  const quelvar::udr::Layout layout =
      integer_result ? quelvar::udr::Layout() : quelvar::udr::Layout(&status, &routine, code_count);
  const quelvar::udr::DetectLayout detect_layout =
      detect ? quelvar::udr::DetectLayout(&status, &routine) : quelvar::udr::DetectLayout();
  const quelvar::udr::DecideLayout decide_layout =
      decide ? quelvar::udr::DecideLayout(&status, &routine) : quelvar::udr::DecideLayout();
  if (in_message.references() != 1 || out_message.references() != 1) fail("metadata not released", name);
  const bool served = integer_result ? is_served_integer(in_fields, out_fields, code_count)
                                     : is_served(in_fields, out_fields, code_count);
  const bool declared = detect   ? detect_layout.declared_as_expected()
                        : decide ? decide_layout.declared_as_expected()
                                 : layout.declared_as_expected();
  if (declared != served) fail(served ? "shape refused" : "shape served", name);

  unsigned char* in = input_message(in_message, in_fields, reader);
  const std::vector<unsigned char> in_before(in, in + in_message.length());
  auto* out = static_cast<unsigned char*>(std::malloc(std::max(out_message.length(), 1u)));
  reader.fill(out, out_message.length());
  const std::vector<unsigned char> out_before(out, out + out_message.length());

  if (detect) {
    detect_layout.answer(&status, in, out);
  } else if (decide) {
    decide_layout.answer(&status, in, out);
  } else if (repair) {
    quelvar::udr::repair_answer(&status, layout, in, out);
  } else if (repair_mix) {
    quelvar::udr::repair_mix_answer(&status, layout, in, out);
  } else {
    quelvar::udr::answer(&status, layout, in, out, f.function);
  }
  if (!unchanged(in, in_before)) fail("input message changed", name);
  if (!served) {
    if (fuzz_status.error() != isc_random) fail("other shape not refused at the call", name);
    if (!unchanged(out, out_before)) fail("refused but written", name);
  } else if (detect) {
    check_served_detect(in_fields, in, out_fields, out, fuzz_status);
  } else if (decide) {
    check_served_decide(in_fields, in, out_fields, out, fuzz_status, out_before);
  } else if (repair) {
    check_served_repair(in_fields, in, out_fields, out, fuzz_status);
  } else if (repair_mix) {
    check_served_repair_mix(in_fields, in, out_fields, out, fuzz_status, out_before);
  } else {
    check_served_call(f, in_fields, in, out_fields, out, fuzz_status, out_before);
  }
  std::free(out);
  std::free(in);
  return 0;
}
