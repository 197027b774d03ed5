// SPDX-License-Identifier: MIT
// A bench-only UDR module, never installed: functions declared exactly like
// quelvar_udr's that give back their text as it came. What any UDR of that
// declaration pays for the engine's call and its messages, the floor that
// quelvar_udr's functions are set against. The code arguments are declared
// and ignored, so each of the three shapes has its twin; bench_trivial_detect
// has cs_detect's shape, (VARCHAR) RETURNS INTEGER, and answers 4.
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <algorithm>
#include <cstring>

namespace {

using ::Firebird::IMessageMetadata;
using ::Firebird::IRoutineMetadata;
using ::Firebird::ThrowStatusWrapper;

// The first field of a message, a VARCHAR: where its NULL flag, its length
// and its bytes are, and how many bytes it holds.
struct Varchar {
  unsigned offset = 0;
  unsigned null_offset = 0;
  unsigned capacity = 0;
};

Varchar first_field(ThrowStatusWrapper* status, IMessageMetadata* message) {
  const Varchar field{message->getOffset(status, 0), message->getNullOffset(status, 0),
                      message->getLength(status, 0)};
  message->release();
  return field;
}

class Copy {
 public:
  Copy() = default;
  Copy(ThrowStatusWrapper* status, IRoutineMetadata* metadata)
      : text_(first_field(status, metadata->getInputMetadata(status))),
        result_(first_field(status, metadata->getOutputMetadata(status))) {}

  void operator()(const unsigned char* in, unsigned char* out) const noexcept {
    ISC_SHORT null;
    std::memcpy(&null, in + text_.null_offset, sizeof null);
    std::memcpy(out + result_.null_offset, &null, sizeof null);
    if (null != 0) return;
    ISC_USHORT length;
    std::memcpy(&length, in + text_.offset, sizeof length);
    length = static_cast<ISC_USHORT>(std::min<unsigned>(length, result_.capacity));
    std::memcpy(out + result_.offset, &length, sizeof length);
    std::memcpy(out + result_.offset + sizeof length, in + text_.offset + sizeof length, length);
  }

 private:
  Varchar text_;
  Varchar result_;
};

}  // namespace

#define BENCH_TRIVIAL_FUNCTION(name)                                                         \
  FB_UDR_BEGIN_FUNCTION(name)                                                                \
  FB_UDR_CONSTRUCTOR, copy(status, metadata__) {}                                            \
  FB_UDR_EXECUTE_FUNCTION {                                                                  \
    copy(reinterpret_cast<const unsigned char*>(in), reinterpret_cast<unsigned char*>(out)); \
  }                                                                                          \
  Copy copy;                                                                                 \
  FB_UDR_END_FUNCTION

BENCH_TRIVIAL_FUNCTION(bench_trivial)
BENCH_TRIVIAL_FUNCTION(bench_trivial_1)
BENCH_TRIVIAL_FUNCTION(bench_trivial_2)

// Works in the declared layout itself, as cs_detect does, so the engine hands
// both the same message without a conversion.
FB_UDR_BEGIN_FUNCTION(bench_trivial_detect)
FB_UDR_CONSTRUCTOR {
  IMessageMetadata* input = metadata__->getInputMetadata(status);
  IMessageMetadata* output = metadata__->getOutputMetadata(status);
  text_null = input->getNullOffset(status, 0);
  result = output->getOffset(status, 0);
  result_null = output->getNullOffset(status, 0);
  input->release();
  output->release();
}

FB_UDR_EXECUTE_FUNCTION {
  ISC_SHORT null;
  std::memcpy(&null, in + text_null, sizeof null);
  std::memcpy(out + result_null, &null, sizeof null);
  const ISC_LONG code = 4;
  std::memcpy(out + result, &code, sizeof code);
}

unsigned text_null = 0;
unsigned result = 0;
unsigned result_null = 0;
FB_UDR_END_FUNCTION

FB_UDR_IMPLEMENT_ENTRY_POINT
