// SPDX-License-Identifier: MIT
// The floors of a function over memo columns, in the bench-only trivial UDR
// module, each (b BLOB SUB_TYPE TEXT CHARACTER SET NONE) RETURNS the same
// BLOB and converting nothing:
// - bench_trivial_blob copies its argument into a new blob, segment by
//   segment through the same buffer size and with the same parameters as
//   quelvar_udr's result (in the engine's temporary space); what is left
//   over it is the cost of the conversion;
// - bench_trivial_blob_main the same copy into the database's own pages,
//   where a blob goes without isc_bpb_storage_temp;
// and the parts of a call, to show what the interface itself costs:
// - bench_blob_pass gives back its argument's id, opening nothing;
// - bench_blob_read reads its argument whole, and gives back its id;
// - bench_blob_empty creates an empty blob, reading nothing.
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

using ::Firebird::IAttachment;
using ::Firebird::IBlob;
using ::Firebird::IExternalContext;
using ::Firebird::IMessageMetadata;
using ::Firebird::ITransaction;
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

constexpr unsigned char as_stored[] = {isc_bpb_version1, isc_bpb_target_interp, 1, 0};
// quelvar_udr's result: a text blob, in the temporary space.
constexpr unsigned char temporary_text[] = {
    isc_bpb_version1, isc_bpb_source_type, 1, isc_blob_text,       isc_bpb_target_type, 1,
    isc_blob_text,    isc_bpb_storage,     1, isc_bpb_storage_temp};
constexpr unsigned char main_text[] = {
    isc_bpb_version1, isc_bpb_source_type, 1, isc_blob_text, isc_bpb_target_type, 1, isc_blob_text};

enum class Work { copy_temporary, copy_main, pass, read, empty };

// One call: the argument read or not, a result created or the argument's id
// given back.
class BlobFloor {
 public:
  BlobFloor(ThrowStatusWrapper* status, IExternalContext* context)
      : attachment_(context->getAttachment(status)), transaction_(context->getTransaction(status)) {}

  ISC_QUAD run(ThrowStatusWrapper* status, Work work, ISC_QUAD id) {
    if (work == Work::pass) return id;
    std::unique_ptr<IBlob, Release> source;
    if (work != Work::empty)
      source.reset(attachment_->openBlob(status, transaction_.get(), &id, sizeof as_stored, as_stored));
    std::unique_ptr<IBlob, Release> copy;
    ISC_QUAD copy_id{};
    if (work != Work::read) {
      const bool temporary = work != Work::copy_main;
      copy.reset(attachment_->createBlob(status, transaction_.get(), &copy_id,
                                         temporary ? sizeof temporary_text : sizeof main_text,
                                         temporary ? temporary_text : main_text));
    }
    if (source) {
      std::array<unsigned char, 32768> buffer;
      unsigned got = 0;
      while (source->getSegment(status, static_cast<unsigned>(buffer.size()), buffer.data(), &got) !=
             ::Firebird::IStatus::RESULT_NO_DATA) {
        if (copy) copy->putSegment(status, got, buffer.data());
      }
      source->close(status);
      source.release();  // a successful close released it
    }
    if (!copy) return id;
    copy->close(status);
    copy.release();
    return copy_id;
  }

 private:
  std::unique_ptr<IAttachment, Release> attachment_;
  std::unique_ptr<ITransaction, Release> transaction_;
};

void floor_call(ThrowStatusWrapper* status, IExternalContext* context, Work work, const BlobField& text,
                const BlobField& result, const void* in, void* out) {
  auto* const in_bytes = static_cast<const unsigned char*>(in);
  auto* const out_bytes = static_cast<unsigned char*>(out);
  ISC_SHORT null;
  std::memcpy(&null, in_bytes + text.null_offset, sizeof null);
  std::memcpy(out_bytes + result.null_offset, &null, sizeof null);
  if (null != 0) return;
  ISC_QUAD id;
  std::memcpy(&id, in_bytes + text.offset, sizeof id);
  const ISC_QUAD given = BlobFloor(status, context).run(status, work, id);
  std::memcpy(out_bytes + result.offset, &given, sizeof given);
}

}  // namespace

#define BENCH_BLOB_FLOOR(name, work)                                                    \
  FB_UDR_BEGIN_FUNCTION(name)                                                           \
  FB_UDR_CONSTRUCTOR, text(first_field(status, metadata__->getInputMetadata(status))),  \
      result(first_field(status, metadata__->getOutputMetadata(status))) {}             \
  FB_UDR_EXECUTE_FUNCTION { floor_call(status, context, work, text, result, in, out); } \
  BlobField text;                                                                       \
  BlobField result;                                                                     \
  FB_UDR_END_FUNCTION

BENCH_BLOB_FLOOR(bench_trivial_blob, Work::copy_temporary)
BENCH_BLOB_FLOOR(bench_trivial_blob_main, Work::copy_main)
BENCH_BLOB_FLOOR(bench_blob_pass, Work::pass)
BENCH_BLOB_FLOOR(bench_blob_read, Work::read)
BENCH_BLOB_FLOOR(bench_blob_empty, Work::empty)
