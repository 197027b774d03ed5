// SPDX-License-Identifier: MIT
#include "codepage_oracle.hpp"

#include <iconv.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvar::codepage {

namespace {

// Owns one iconv descriptor from constructor to destructor; copying is deleted because two owners
// would close it twice. encode and decode build a new Converter for each character, so no
// conversion state carries over between calls.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open signals failure with -1 cast to iconv_t, not with null. Throwing from the
    // constructor also keeps the destructor from running, so iconv_close never gets that value.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(cd_); }

  // All of in converted, or nullopt where iconv refuses any of it.
  std::optional<std::string> operator()(std::string in) {
    // Four bytes out for each byte in, plus four spare: one charset byte gives a buffer of 8, and
    // its UTF-32 character fills 4. Output that did not fit would make iconv fail and so come back
    // as nullopt.
    std::string out(4 * in.size() + 4, '\0');
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv lowers out_left by what it wrote, so the difference is the converted length: 8 - 4
    // leaves 4 bytes.
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// Least significant byte first whatever the host's order, to match the "UTF-32LE" that encode
// names: U+010D becomes 0D 01 00 00.
std::string utf32le(CodePoint cp) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((cp >> shift) & 0xFF));
  return bytes;
}

std::vector<CodePoint> code_points(const std::string& utf32) {
  std::vector<CodePoint> cps;
  for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
    CodePoint cp = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // The step through unsigned char prevents sign extension; where char is signed, 0x8D would
      // otherwise set all the higher bits of cp.
      cp |= static_cast<CodePoint>(static_cast<unsigned char>(utf32[i + k])) << (8 * k);
    }
    cps.push_back(cp);
  }
  return cps;
}

// Puts the bytes 0x80 to 0xFF, in order, into a temporary file and reads recode's output through a
// pipe. The input goes by file because a pipe opened with "r" carries only the output.
std::string run_recode_on_high_half() {
  std::string path = (std::filesystem::temp_directory_path() / "quelvar-kamenicky-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot create a file for recode");
  std::string high_half;
  for (int b = 0x80; b <= 0xFF; ++b) high_half.push_back(static_cast<char>(b));
  const bool written =
      write(fd, high_half.data(), high_half.size()) == static_cast<ssize_t>(high_half.size());
  close(fd);
  std::string utf8;
  if (written) {
    const std::string command = std::string("recode KEYBCS2..UTF-8 < ") + path;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char chunk[256];
      std::size_t got;
      while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) utf8.append(chunk, got);
      // A nonzero exit status discards partial output, so this case ends in the same throw as a
      // failed write or popen.
      if (pclose(pipe) != 0) utf8.clear();
    }
  }
  unlink(path.c_str());
  if (utf8.empty()) throw std::runtime_error("`recode KEYBCS2..UTF-8` failed; is recode installed?");
  return utf8;
}

// The static is initialised on the first call, so recode runs once and later lookups reuse the
// list. If the initialiser throws, the next call tries again.
const std::vector<CodePoint>& kamenicky_high_half() {
  static const std::vector<CodePoint> cps = [] {
    const auto utf32 = Converter("UTF-32LE", "UTF-8")(run_recode_on_high_half());
    auto decoded = utf32 ? code_points(*utf32) : std::vector<CodePoint>{};
    // Position i must stand for byte 0x80 + i, which kamenicky_byte relies on; one character too
    // many or too few would shift the bytes after it.
    if (decoded.size() != 0x80)
      throw std::runtime_error("recode did not give one character per Kamenický byte");
    return decoded;
  }();
  return cps;
}

}  // namespace

std::optional<Byte> encode(const char* charset, CodePoint cp) {
  const auto bytes = Converter(charset, "UTF-32LE")(utf32le(cp));
  if (!bytes || bytes->size() != 1) return std::nullopt;
  return static_cast<Byte>((*bytes)[0]);
}

std::optional<CodePoint> decode(const char* charset, Byte b) {
  const auto utf32 = Converter("UTF-32LE", charset)(std::string(1, static_cast<char>(b)));
  if (!utf32) return std::nullopt;
  const auto cps = code_points(*utf32);
  if (cps.size() != 1) return std::nullopt;
  return cps[0];
}

// Transliteration follows the calling thread's LC_CTYPE; set it for the call only.
std::optional<Byte> ascii_transliteration(CodePoint cp) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) throw std::runtime_error("no C.UTF-8 locale");
  const locale_t previous = uselocale(utf8);
  const auto b = encode("ASCII//TRANSLIT", cp);
  uselocale(previous);
  return b;
}

std::optional<Byte> kamenicky_byte(CodePoint cp) {
  const auto& high_half = kamenicky_high_half();
  for (std::size_t i = 0; i < high_half.size(); ++i) {
    if (high_half[i] == cp) return static_cast<Byte>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace quelvar::codepage
