// Bench-only UDR module with one function of cs_detect's shape that does
// nothing with its text: the engine's cost of calling a (VARCHAR) RETURNS
// INTEGER routine, which cs_detect's cost per row is set against. Never
// installed.
#include <cstring>

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

/***
create function bench_trivial_detect (
    s varchar(2000) character set none
) returns integer
    external name 'quelvar_bench_trivial_udr!trivial_detect'
    engine udr;
***/
// It works in the declared layout itself, as cs_detect does, so the engine
// hands both the same message without a conversion.
FB_UDR_BEGIN_FUNCTION(trivial_detect)
FB_UDR_CONSTRUCTOR {
  ::Firebird::IMessageMetadata* input = metadata__->getInputMetadata(status);
  ::Firebird::IMessageMetadata* output = metadata__->getOutputMetadata(status);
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
