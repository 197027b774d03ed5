// cs_detect as a UDR of the module quelvar_udr: the code under which a value
// most plausibly reads as Czech text. NULL gives NULL. quelvar_udr.sql
// (from sql/quelvar_udr.sql.in) declares it:
//     cs_detect (s VARCHAR(n) CHARACTER SET NONE) RETURNS INTEGER
#include "detect.hpp"

#include <cstring>

#include "message_layout.hpp"
#include "sql_functions.hpp"

namespace {

using namespace quelvar::udr;

// The declaration's layout, read once; any other shape is refused when it
// is created, and at each call.
class DetectLayout {
 public:
  DetectLayout() = default;
  DetectLayout(Status* status, ::Firebird::IRoutineMetadata* metadata) {
    const MessageMetadata input(metadata->getInputMetadata(status));
    const MessageMetadata output(metadata->getOutputMetadata(status));
    if (input->getCount(status) != 1 || output->getCount(status) != 1) return;
    const auto text = string_slot(status, input.get(), 0);
    const auto result = integer_slot(status, output.get(), 0);
    if (!text || !result) return;
    text_ = *text;
    result_ = *result;
    declared_as_expected_ = true;
  }

  bool declared_as_expected() const noexcept { return declared_as_expected_; }

  static void refuse(Status* status) noexcept {
    report_error(status,
                 "quelvar_udr: declare cs_detect's text as VARCHAR(n) CHARACTER SET NONE and its result as "
                 "INTEGER");
  }

  void answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept {
    if (!declared_as_expected_) {
      refuse(status);
      return;
    }
    const bool null = is_null(in, text_);
    set_null(out, result_, null);
    if (null) return;
    ISC_USHORT length;
    std::memcpy(&length, in + text_.offset, sizeof length);
    // The text the seven functions see, up to its first NUL: a repair by this
    // answer converts only that much, so the rest must not sway it.
    const auto* text = in + text_.offset + sizeof length;
    const ISC_LONG code = quelvar::cs_detect(text, quelvar::sql::text_length(text, length));
    std::memcpy(out + result_.offset, &code, sizeof code);
  }

 private:
  Slot text_;
  Slot result_;
  bool declared_as_expected_ = false;
};

}  // namespace

QUELVAR_UDR_BEGIN_FUNCTION(cs_detect)
static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  return DetectLayout(status, metadata).declared_as_expected();
}
static void refuse(Status* status) noexcept { DetectLayout::refuse(status); }
FB_UDR_CONSTRUCTOR, layout(status, metadata__) {}

FB_UDR_EXECUTE_FUNCTION { layout.answer(status, in, out); }

DetectLayout layout;
FB_UDR_END_FUNCTION
