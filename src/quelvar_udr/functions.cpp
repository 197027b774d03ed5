// The seven functions as UDRs of the module quelvar_udr. Each keeps the
// legacy function's behaviour in SQL: NULL text gives NULL, a NULL or
// out-of-range code means the plain row, and the result is exactly as long as
// the text. The declaration each expects stands above it; sql/quelvar_udr.sql
// declares all seven.
//
// Nothing here throws: the work is table lookups over the engine's message
// buffers, and the two errors, a declaration of another shape and a result
// that would not fit, go to the engine through its status object.
#include <cstddef>

#include "letters.hpp"
#include "message_layout.hpp"

namespace {

using quelvar::Byte;
using quelvar::Row;
using quelvar::udr::Layout;
using quelvar::udr::Status;

template <typename Work>
void answer(Status* status, const Layout& layout, const unsigned char* in, unsigned char* out,
            Work work) noexcept {
  if (!layout.declared_as_expected()) {
    quelvar::udr::report_unexpected_declaration(status);
    return;
  }
  if (layout.text_is_null(in)) {
    layout.set_result_null(out);
    return;
  }
  const auto text = layout.text(in);
  if (text.size() > layout.result_capacity()) {
    quelvar::udr::report_truncation(status);
    return;
  }
  work(text.data(), text.size(), layout.result_bytes(out, text.size()));
}

auto converting(Row source, Row target) {
  return [=](const Byte* in, std::size_t n, Byte* out) noexcept {
    quelvar::convert_bytes(in, n, out, source, target);
  };
}

auto upper_casing(Row row) {
  return [=](const Byte* in, std::size_t n, Byte* out) noexcept { quelvar::upper_bytes(in, n, out, row); };
}

auto stripping_then_host_upper_casing(Row source) {
  return [=](const Byte* in, std::size_t n, Byte* out) noexcept {
    quelvar::strip_and_host_upper_bytes(in, n, out, source);
  };
}

}  // namespace

/***
create function cs_convert (
    s varchar(2000) character set none,
    source_code integer,
    target_code integer
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_convert'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_convert)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 2) {}

FB_UDR_EXECUTE_FUNCTION {
  answer(status, layout, in, out, converting(layout.code_row(in, 0), layout.code_row(in, 1)));
}

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_upper_def (
    s varchar(2000) character set none,
    code integer
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_upper_def'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_upper_def)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 1) {}

FB_UDR_EXECUTE_FUNCTION { answer(status, layout, in, out, upper_casing(layout.code_row(in, 0))); }

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_out_upper_def (
    s varchar(2000) character set none,
    code integer
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_out_upper_def'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_out_upper_def)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 1) {}

FB_UDR_EXECUTE_FUNCTION {
  answer(status, layout, in, out, stripping_then_host_upper_casing(layout.code_row(in, 0)));
}

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_out_def (
    s varchar(2000) character set none,
    code integer
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_out_def'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_out_def)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 1) {}

FB_UDR_EXECUTE_FUNCTION {
  answer(status, layout, in, out, converting(layout.code_row(in, 0), quelvar::plain_row));
}

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_upper (
    s varchar(2000) character set none
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_upper'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_upper)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 0) {}

FB_UDR_EXECUTE_FUNCTION { answer(status, layout, in, out, upper_casing(quelvar::default_row)); }

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_out_upper (
    s varchar(2000) character set none
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_out_upper'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_out_upper)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 0) {}

FB_UDR_EXECUTE_FUNCTION {
  answer(status, layout, in, out, stripping_then_host_upper_casing(quelvar::default_row));
}

Layout layout;
FB_UDR_END_FUNCTION

/***
create function cs_out (
    s varchar(2000) character set none
) returns varchar(2000) character set none
    external name 'quelvar_udr!cs_out'
    engine udr;
***/
FB_UDR_BEGIN_FUNCTION(cs_out)
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 0) {}

FB_UDR_EXECUTE_FUNCTION {
  answer(status, layout, in, out, converting(quelvar::default_row, quelvar::plain_row));
}

Layout layout;
FB_UDR_END_FUNCTION

// The module's one export, firebird_udr_plugin, registers the seven.
FB_UDR_IMPLEMENT_ENTRY_POINT
