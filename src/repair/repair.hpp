// SPDX-License-Identifier: MIT
// cs_repair: the Windows-1250 text of a value, whatever it was stored in.
// Knows nothing of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "detect/detect.hpp"
#include "letters/letter_table.hpp"

namespace quelvar {

// Writes the Windows-1250 text of the n bytes at s to out (n bytes of room,
// apart from s) and gives its length, never more than n. By the code
// detect::decide_reading decides s as: UTF-8, CP852 and ISO 8859-2 through
// their code pages (every character Windows-1250 has), codes 1, 2 and 5 and
// code 7 where it reads only as the letter table's row through the letter
// table, as cs_convert does. s comes back as it is where it cannot be
// decided (a plausible Windows-1250 reading among others), where the repair
// would write a byte Czech tables hardly have or be repaired again, where a
// character of it has no Windows-1250 byte, and where it holds a NUL byte.
// Allocates nothing.
std::size_t cs_repair(const Byte* s, std::size_t n, Byte* out) noexcept;

std::string cs_repair_string(std::string_view s);

namespace repair {

// The Windows-1250 text of s (with no NUL byte) read as stored in code,
// into out; s as it is for any code that is not a stored form, and where a
// character of it has no Windows-1250 byte.
std::size_t repair_by(EncodingCode code, const Byte* s, std::size_t n, Byte* out) noexcept;

// Whether repair_by(code, s, n) gives other bytes than s.
bool would_change(EncodingCode code, const Byte* s, std::size_t n) noexcept;

struct Decision {
  EncodingCode code;   // detect::decide_reading's answer, or cannot_tell
  std::size_t length;  // of the text written to out
};

// Decides s (by its column's prior, where given) and writes its
// Windows-1250 text to out (n bytes of room, apart from s): cs_repair's
// bytes. Where that text would itself be decided as another code and
// changed again, or s holds a NUL, s comes back as it is and the answer
// is cannot_tell.
Decision decide_and_repair(const Byte* s, std::size_t n, const detect::Prior* column, Byte* out,
                           const detect::Margins& margins = detect::margins) noexcept;

enum class Route : std::uint8_t { unchanged, utf_8, cp852, iso_8859_2, letter_table };

// cs_repair of a value too long to hold whole, fed in parts. It decides by
// cs_detect's reading of the value's first part, as cs_repair decides by the
// whole value's; what the parts hold then (a NUL, a character without a
// Windows-1250 byte, UTF-8 cut short at the end, a byte that code 7 reads as
// ľ, Ľ or Ť) changes the route as it would in cs_repair. On a value fed
// whole after it was decided by the whole, it gives cs_repair's bytes.
class Stream {
 public:
  // first: the value's first n bytes, by which it decides; feed them too.
  // scratch: n bytes of room for the decision; column: the column's prior
  // it decides by, where given.
  Stream(const Byte* first, std::size_t n, Byte* scratch, const detect::Prior* column = nullptr) noexcept;

  // The route for the bytes fed so far.
  Route route() const noexcept;
  // Repairs the value's next n bytes in place and gives how many came out
  // (never more than n); what bytes holds is undefined where the route
  // changed on them. A UTF-8 character may straddle two parts.
  std::size_t feed(Byte* bytes, std::size_t n) noexcept;
  // The value ends: a UTF-8 character still open leaves it unchanged.
  void end() noexcept;
  // The same decision, with all that the value held, for its second
  // reading from the start: the route no longer changes on the way.
  Stream again() const noexcept;

 private:
  // Notes what n bytes hold; for UTF-8, writes each character's byte to
  // out where out is given, and gives how many.
  std::size_t take(const Byte* s, std::size_t n, Byte* out) noexcept;
  std::size_t take_utf_8(const Byte* s, std::size_t n, Byte* out) noexcept;

  EncodingCode code_;
  bool nul_ = false;
  bool no_windows_1250_byte_ = false;
  bool code_7_letter_elsewhere_ = false;
  bool code_7_letter_lacking_ = false;
  std::array<Byte, 4> carried_{};  // the bytes of a UTF-8 character begun
  std::uint8_t carried_length_ = 0;
};

}  // namespace repair

}  // namespace quelvar
