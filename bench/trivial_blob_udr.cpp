// SPDX-License-Identifier: MIT
// The floor of a function over memo columns, in the bench-only trivial UDR
// module: bench_trivial_blob (b BLOB SUB_TYPE TEXT CHARACTER SET NONE)
// RETURNS the same BLOB copies its argument into a new blob, segment by
// segment through the same buffer size as quelvar_udr's, and converts
// nothing. What is left over it is the cost of the conversion.
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

using ::Firebird::IMessageMetadata;
using ::Firebird::ThrowStatusWrapper;

struct Release {
  void operator()(::Firebird::IReferenceCounted* object) const noexcept { object->release(); }
};

struct BlobField {
  unsigned offset = 0;
  unsigned null_offset = 0;
};

BlobField first_field(ThrowStatusWrapper* status, IMessageMetadata* message) {
  const BlobField field{message->getOffset(status, 0), message->getNullOffset(status, 0)};
  message->release();
  return field;
}

}  // namespace

FB_UDR_BEGIN_FUNCTION(bench_trivial_blob)
FB_UDR_CONSTRUCTOR, text(first_field(status, metadata__->getInputMetadata(status))),
    result(first_field(status, metadata__->getOutputMetadata(status))) {}

FB_UDR_EXECUTE_FUNCTION {
  auto* const in_bytes = reinterpret_cast<const unsigned char*>(in);
  auto* const out_bytes = reinterpret_cast<unsigned char*>(out);
  ISC_SHORT null;
  std::memcpy(&null, in_bytes + text.null_offset, sizeof null);
  std::memcpy(out_bytes + result.null_offset, &null, sizeof null);
  if (null != 0) return;
  ISC_QUAD id, copy_id;
  std::memcpy(&id, in_bytes + text.offset, sizeof id);
  // Released on every way out, as the module's own are.
  const std::unique_ptr<::Firebird::IAttachment, Release> attachment(context->getAttachment(status));
  const std::unique_ptr<::Firebird::ITransaction, Release> transaction(context->getTransaction(status));
  static constexpr unsigned char as_stored[] = {isc_bpb_version1, isc_bpb_target_interp, 1, 0};
  ::Firebird::IBlob* source =
      attachment->openBlob(status, transaction.get(), &id, sizeof as_stored, as_stored);
  ::Firebird::IBlob* copy = attachment->createBlob(status, transaction.get(), &copy_id, 0, nullptr);
  std::array<unsigned char, 32768> buffer;
  unsigned got = 0;
  while (source->getSegment(status, static_cast<unsigned>(buffer.size()), buffer.data(), &got) !=
         ::Firebird::IStatus::RESULT_NO_DATA)
    copy->putSegment(status, got, buffer.data());
  source->close(status);
  copy->close(status);
  std::memcpy(out_bytes + result.offset, &copy_id, sizeof copy_id);
}

BlobField text;
BlobField result;
FB_UDR_END_FUNCTION
