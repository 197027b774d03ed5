// cs_detect as a UDR of the module quelvar_udr: the code under which a value
// most plausibly reads as Czech text. NULL gives NULL. Its declaration is the
// block below; sql/quelvar_udr.sql declares it.
#include <cstring>
#include <memory>

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include "detect.hpp"

namespace {

using ::Firebird::IMessageMetadata;
using Status = ::Firebird::ThrowStatusWrapper;

struct Release {
  void operator()(IMessageMetadata* message) const noexcept { message->release(); }
};
using MessageMetadata = std::unique_ptr<IMessageMetadata, Release>;

struct Slot {
  unsigned offset = 0;
  unsigned null_offset = 0;
};

constexpr unsigned charset_none = 0;
constexpr unsigned charset_octets = 1;

unsigned type_of(Status* status, IMessageMetadata* message) {
  return message->getType(status, 0) & ~1u;  // the low bit only says nullable
}

// (text VARCHAR(n) CHARACTER SET NONE) RETURNS INTEGER, read once from the
// declaration; any other shape is refused at each call.
class DetectLayout {
 public:
  DetectLayout() = default;
  DetectLayout(Status* status, ::Firebird::IRoutineMetadata* metadata) {
    const MessageMetadata input(metadata->getInputMetadata(status));
    const MessageMetadata output(metadata->getOutputMetadata(status));
    declared_as_expected_ = reads_text(status, input.get()) && gives_integer(status, output.get());
    if (declared_as_expected_) {
      text_ = {input->getOffset(status, 0), input->getNullOffset(status, 0)};
      result_ = {output->getOffset(status, 0), output->getNullOffset(status, 0)};
    }
  }

  void answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept {
    if (!declared_as_expected_) {
      report_unexpected_declaration(status);
      return;
    }
    const bool null = is_null(in, text_);
    set_null(out, result_, null);
    if (null) return;
    ISC_USHORT length;
    std::memcpy(&length, in + text_.offset, sizeof length);
    const ISC_LONG code = quelvar::cs_detect(in + text_.offset + sizeof length, length);
    std::memcpy(out + result_.offset, &code, sizeof code);
  }

 private:
  // Bytes pass untouched only through a set without transliteration.
  static bool reads_text(Status* status, IMessageMetadata* input) {
    if (input->getCount(status) != 1 || type_of(status, input) != SQL_VARYING) return false;
    const unsigned charset = input->getCharSet(status, 0);
    return charset == charset_none || charset == charset_octets;
  }

  static bool gives_integer(Status* status, IMessageMetadata* output) {
    return output->getCount(status) == 1 && type_of(status, output) == SQL_LONG &&
           output->getScale(status, 0) == 0;
  }

  static bool is_null(const unsigned char* message, const Slot& slot) noexcept {
    ISC_SHORT flag;
    std::memcpy(&flag, message + slot.null_offset, sizeof flag);
    return flag != 0;
  }

  static void set_null(unsigned char* message, const Slot& slot, bool null) noexcept {
    const ISC_SHORT flag = null ? FB_TRUE : FB_FALSE;
    std::memcpy(message + slot.null_offset, &flag, sizeof flag);
  }

  static void report_unexpected_declaration(Status* status) noexcept {
    static constexpr char message[] =
        "quelvar_udr: declare cs_detect's text as VARCHAR(n) CHARACTER SET NONE and its result as INTEGER";
    const ISC_STATUS errors[] = {isc_arg_gds, isc_random, isc_arg_string,
                                 reinterpret_cast<ISC_STATUS>(message), isc_arg_end};
    status->setErrors(errors);
  }

  Slot text_;
  Slot result_;
  bool declared_as_expected_ = false;
};

}  // namespace

/***
create function cs_detect (
    s varchar(2000) character set none
) returns integer
    external name 'quelvar_udr!cs_detect'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_detect)
FB_UDR_CONSTRUCTOR, layout(status, metadata__) {}

FB_UDR_EXECUTE_FUNCTION { layout.answer(status, in, out); }

DetectLayout layout;
FB_UDR_END_FUNCTION
