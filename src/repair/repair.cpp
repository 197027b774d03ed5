// SPDX-License-Identifier: MIT
#include "repair/repair.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "detect/detect.hpp"
#include "letters/letters.hpp"
#include "letters/utf8.hpp"
#include "letters/windows_1250_maps.hpp"

namespace quelvar {

namespace {

using repair::MaybeByte;
using repair::no_byte;

std::size_t unchanged(const Byte* s, std::size_t n, Byte* out) noexcept {
  if (n > 0) std::memcpy(out, s, n);
  return n;
}

// Every byte through map, or s as it is where a byte has no Windows-1250 one.
std::size_t through_code_page(const Byte* s, std::size_t n, Byte* out,
                              const repair::SingleByteMap& map) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    const MaybeByte b = map[s[k]];
    if (b == no_byte) return unchanged(s, n, out);
    out[k] = static_cast<Byte>(b);
  }
  return n;
}

bool has_no_byte(const Byte* s, std::size_t n, const repair::SingleByteMap& map) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    if (map[s[k]] == no_byte) return true;
  }
  return false;
}

// Each character's Windows-1250 byte, or s as it is where the value is no
// well-formed UTF-8 to its end or a character has none.
std::size_t from_utf_8(const Byte* s, std::size_t n, Byte* out) noexcept {
  std::size_t length = 0;
  for (std::size_t k = 0; k < n;) {
    const utf8::Decoded decoded = utf8::decode(s + k, n - k);
    const MaybeByte b =
        decoded.status == utf8::Status::character ? repair::windows_1250_byte(decoded.code_point) : no_byte;
    if (b == no_byte) return unchanged(s, n, out);
    out[length++] = static_cast<Byte>(b);
    k += decoded.length;
  }
  return length;
}

// The bytes at which code 7 reads a Czech letter that ISO 8859-2 has
// elsewhere: ľ, Ľ and Ť at 0xBE, 0xBC and 0xCB, where ISO 8859-2 has ž, ź
// and Ë. A value in code 7 with one of them is the letter table's, not the
// code page's; and a value in code 9 with 0xBC or 0xCB, read as Ľ and Ť by
// the model, is neither's for sure.
enum class Code7Letter : std::uint8_t { none, iso_8859_2_has_elsewhere, iso_8859_2_lacks };

constexpr auto code_7_letters = [] {
  std::array<Code7Letter, 256> kinds{};
  for (std::size_t c = 0; c < kinds.size(); ++c) {
    const std::size_t column = find_column(static_cast<Byte>(c), cs_code_to_row(7));
    const MaybeByte own = repair::iso_8859_2_to_windows_1250[c];
    if (column == no_column || own == letter_at(default_row, column)) continue;
    const bool own_is_letter =
        own != no_byte && find_column(static_cast<Byte>(own), default_row) != no_column;
    kinds[c] = own_is_letter ? Code7Letter::iso_8859_2_has_elsewhere : Code7Letter::iso_8859_2_lacks;
  }
  return kinds;
}();

bool holds(const Byte* s, std::size_t n, Code7Letter kind) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    if (code_7_letters[s[k]] == kind) return true;
  }
  return false;
}

bool changes_through_code_page(const Byte* s, std::size_t n, const repair::SingleByteMap& map) noexcept {
  bool changes = false;
  for (std::size_t k = 0; k < n; ++k) {
    const MaybeByte b = map[s[k]];
    if (b == no_byte) return false;
    changes |= b != s[k];
  }
  return changes;
}

bool changes_from_utf_8(const Byte* s, std::size_t n) noexcept {
  bool changes = false;
  for (std::size_t k = 0; k < n;) {
    const utf8::Decoded decoded = utf8::decode(s + k, n - k);
    if (decoded.status != utf8::Status::character || repair::windows_1250_byte(decoded.code_point) == no_byte)
      return false;
    changes |= decoded.length > 1;
    k += decoded.length;
  }
  return changes;
}

bool changes_through_letter_table(const Byte* s, std::size_t n, EncodingCode code) noexcept {
  const Row row = cs_code_to_row(code);
  for (std::size_t k = 0; k < n; ++k) {
    if (cs_convert_char(s[k], row, default_row) != s[k]) return true;
  }
  return false;
}

std::size_t through_letter_table(const Byte* s, std::size_t n, Byte* out, EncodingCode code) noexcept {
  convert_bytes(s, n, out, cs_code_to_row(code), default_row);
  return n;
}

}  // namespace

namespace {

// The way repair_by takes for s read as stored in code.
repair::Route route_for(EncodingCode code, const Byte* s, std::size_t n) noexcept {
  using repair::Route;
  switch (code) {
    case detect::utf_8_code:
      return Route::utf_8;
    case 6:
      return Route::cp852;
    case 7:
      if (holds(s, n, Code7Letter::iso_8859_2_has_elsewhere) || holds(s, n, Code7Letter::iso_8859_2_lacks))
        return Route::letter_table;
      return Route::iso_8859_2;
    case detect::iso_8859_2_code:
      return holds(s, n, Code7Letter::iso_8859_2_lacks) ? Route::unchanged : Route::iso_8859_2;
    case 1:
    case 2:
    case 5:
      return Route::letter_table;
    default:
      return Route::unchanged;
  }
}

// Whether code names a way of repair at all: a value decided as
// Windows-1250, or not decided, is copied and needs no judging.
bool changes_a_value(EncodingCode code) noexcept {
  switch (code) {
    case detect::utf_8_code:
    case 6:
    case 7:
    case detect::iso_8859_2_code:
    case 1:
    case 2:
    case 5:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::size_t repair::repair_by(EncodingCode code, const Byte* s, std::size_t n, Byte* out) noexcept {
  switch (route_for(code, s, n)) {
    case Route::utf_8:
      return from_utf_8(s, n, out);
    case Route::cp852:
      return through_code_page(s, n, out, repair::cp852_to_windows_1250);
    case Route::iso_8859_2:
      return through_code_page(s, n, out, repair::iso_8859_2_to_windows_1250);
    case Route::letter_table:
      return through_letter_table(s, n, out, code);
    default:
      return unchanged(s, n, out);
  }
}

bool repair::would_change(EncodingCode code, const Byte* s, std::size_t n) noexcept {
  switch (route_for(code, s, n)) {
    case Route::utf_8:
      return changes_from_utf_8(s, n);
    case Route::cp852:
      return changes_through_code_page(s, n, repair::cp852_to_windows_1250);
    case Route::iso_8859_2:
      return changes_through_code_page(s, n, repair::iso_8859_2_to_windows_1250);
    case Route::letter_table:
      return changes_through_letter_table(s, n, code);
    default:
      return false;
  }
}

// A value with a NUL byte is left whole: cs_detect and the seven functions
// see only the part before it, and nothing tells whether the rest is in the
// same encoding. A repair that would itself be repaired again is not given,
// so a second repair never changes what the first gave; nor is one that
// writes a byte Czech tables hardly have.
repair::Decision repair::decide_and_repair(const Byte* s, std::size_t n, const detect::Prior* column,
                                           Byte* out, const detect::Margins& margins) noexcept {
  if (n > 0 && std::memchr(s, 0, n) != nullptr) return {detect::cannot_tell, unchanged(s, n, out)};
  const EncodingCode code = detect::decide_reading(s, n, column, margins);
  if (!changes_a_value(code)) return {code, unchanged(s, n, out)};
  const std::size_t length = repair_by(code, s, n, out);
  // A repair that writes a byte Czech tables hardly have (ˇ for ó, Ő for Š) is
  // a wrong reading; UTF-8, told by its form, may hold any character. Alone,
  // a value whose Windows-1250 reading is plausible is never changed, so a
  // plausible result needs no second decision.
  if (length == n) {
    const detect::RepairJudgement judged = detect::judge_repair(s, out, n, margins.implausible_below);
    if (!judged.changed) return {code, n};
    if (judged.writes_unheard_of) return {detect::cannot_tell, unchanged(s, n, out)};
    if (column == nullptr && judged.plausible) return {code, length};
  } else if (column == nullptr && detect::plausible(out, length, margins.implausible_below)) {
    return {code, length};
  }
  if (would_change(detect::decide_reading(out, length, column, margins), out, length))
    return {detect::cannot_tell, unchanged(s, n, out)};
  return {code, length};
}

std::size_t cs_repair(const Byte* s, std::size_t n, Byte* out) noexcept {
  return repair::decide_and_repair(s, n, nullptr, out).length;
}

namespace repair {

Stream::Stream(const Byte* first, std::size_t n, Byte* scratch, const detect::Prior* column) noexcept
    : code_(decide_and_repair(first, n, column, scratch).code) {
  // What the first part holds decides from the start, so that feeding it
  // changes nothing; it is fed again, its last character with it.
  take(first, n, nullptr);
  carried_length_ = 0;
}

Route Stream::route() const noexcept {
  if (nul_) return Route::unchanged;
  switch (code_) {
    case detect::utf_8_code:
      return no_windows_1250_byte_ ? Route::unchanged : Route::utf_8;
    case 6:
      return no_windows_1250_byte_ ? Route::unchanged : Route::cp852;
    case 7:
      if (code_7_letter_elsewhere_ || code_7_letter_lacking_) return Route::letter_table;
      return no_windows_1250_byte_ ? Route::unchanged : Route::iso_8859_2;
    case detect::iso_8859_2_code:
      return code_7_letter_lacking_ || no_windows_1250_byte_ ? Route::unchanged : Route::iso_8859_2;
    case 1:
    case 2:
    case 5:
      return Route::letter_table;
    default:
      return Route::unchanged;
  }
}

std::size_t Stream::take(const Byte* s, std::size_t n, Byte* out) noexcept {
  if (n > 0 && std::memchr(s, 0, n) != nullptr) nul_ = true;
  switch (code_) {
    case detect::utf_8_code:
      return take_utf_8(s, n, out);
    case 6:
      if (!no_windows_1250_byte_) no_windows_1250_byte_ = has_no_byte(s, n, repair::cp852_to_windows_1250);
      return n;
    case 7:
    case detect::iso_8859_2_code:
      for (std::size_t k = 0; k < n; ++k) {
        const Code7Letter kind = code_7_letters[s[k]];
        code_7_letter_elsewhere_ |= kind == Code7Letter::iso_8859_2_has_elsewhere;
        code_7_letter_lacking_ |= kind == Code7Letter::iso_8859_2_lacks;
      }
      if (!no_windows_1250_byte_)
        no_windows_1250_byte_ = has_no_byte(s, n, repair::iso_8859_2_to_windows_1250);
      return n;
    default:
      return n;
  }
}

// As from_utf_8, with the bytes of a character begun at the end of one part
// carried to the next (at most 3 of them).
std::size_t Stream::take_utf_8(const Byte* s, std::size_t n, Byte* out) noexcept {
  if (no_windows_1250_byte_) return 0;  // unchanged for good
  std::size_t length = 0;
  std::size_t k = 0;
  auto put = [&](const utf8::Decoded& decoded) {
    const MaybeByte b =
        decoded.status == utf8::Status::character ? repair::windows_1250_byte(decoded.code_point) : no_byte;
    if (b == no_byte) {
      no_windows_1250_byte_ = true;
      return false;
    }
    if (out != nullptr) out[length] = static_cast<Byte>(b);
    ++length;
    return true;
  };
  if (carried_length_ > 0) {
    const std::size_t wanted = utf8::sequence_length(carried_[0]);
    while (carried_length_ < wanted && k < n) carried_[carried_length_++] = s[k++];
    const utf8::Decoded decoded = utf8::decode(carried_.data(), carried_length_);
    if (decoded.status == utf8::Status::cut_short) return 0;  // still open
    carried_length_ = 0;
    if (!put(decoded)) return 0;
  }
  while (k < n) {
    const utf8::Decoded decoded = utf8::decode(s + k, n - k);
    if (decoded.status == utf8::Status::cut_short) {
      std::memcpy(carried_.data(), s + k, n - k);
      carried_length_ = static_cast<std::uint8_t>(n - k);
      break;
    }
    if (!put(decoded)) return 0;
    k += decoded.length;
  }
  return length;
}

std::size_t Stream::feed(Byte* bytes, std::size_t n) noexcept {
  const Route before = route();
  // UTF-8 is written as it is read: each character's byte lands at or
  // before the character's first byte.
  const std::size_t length = take(bytes, n, before == Route::utf_8 ? bytes : nullptr);
  if (route() != before) return 0;
  switch (before) {
    case Route::utf_8:
      return length;
    case Route::cp852:
      return through_code_page(bytes, n, bytes, repair::cp852_to_windows_1250);
    case Route::iso_8859_2:
      return through_code_page(bytes, n, bytes, repair::iso_8859_2_to_windows_1250);
    case Route::letter_table:
      return through_letter_table(bytes, n, bytes, code_);
    default:
      return n;
  }
}

void Stream::end() noexcept {
  if (carried_length_ > 0) no_windows_1250_byte_ = true;
}

Stream Stream::again() const noexcept {
  Stream copy = *this;
  copy.carried_length_ = 0;
  return copy;
}

}  // namespace repair

std::string cs_repair_string(std::string_view s) {
  std::string out(s.size(), '\0');
  out.resize(
      cs_repair(reinterpret_cast<const Byte*>(s.data()), s.size(), reinterpret_cast<Byte*>(out.data())));
  return out;
}

}  // namespace quelvar
