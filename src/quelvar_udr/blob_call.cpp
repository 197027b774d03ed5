// SPDX-License-Identifier: MIT
#include "quelvar_udr/blob_call.hpp"

#include <algorithm>

namespace quelvar::udr {

namespace {

// The argument's bytes as stored: opened without parameters, a text blob
// is read transliterated into the connection's character set (a WIN1250
// memo would come as UTF-8 bytes to a UTF8 connection); read as NONE it is
// not transliterated at all.
constexpr unsigned char stored_bytes[] = {isc_bpb_version1, isc_bpb_target_interp, 1, 0};
// The result is a text blob, as declared, stored as written (no filter), in
// the engine's temporary space, as the engine's own BLOB_APPEND makes its
// result: its pages go to a scratch file, never synced, instead of the
// database's (with ForcedWrites, each written synchronously); where the
// result is stored in a table the engine copies it into the table's pages.
constexpr unsigned char text_blob_parameters[] = {
    isc_bpb_version1, isc_bpb_source_type, 1, isc_blob_text,       isc_bpb_target_type, 1,
    isc_blob_text,    isc_bpb_storage,     1, isc_bpb_storage_temp};

// The engine reads a segment into at most 65535 bytes.
constexpr std::size_t segment_limit = 65535;

}  // namespace

void EngineBlob::open(Status* status, ::Firebird::IAttachment* attachment,
                      ::Firebird::ITransaction* transaction, ISC_QUAD id) {
  blob_ = attachment->openBlob(status, transaction, &id, sizeof stored_bytes, stored_bytes);
}

void EngineBlob::create(Status* status, ::Firebird::IAttachment* attachment,
                        ::Firebird::ITransaction* transaction, ISC_QUAD& id) {
  blob_ = attachment->createBlob(status, transaction, &id, sizeof text_blob_parameters, text_blob_parameters);
}

void EngineBlob::close(Status* status) {
  if (blob_ == nullptr) return;
  blob_->close(status);  // throws on failure, leaving blob_ to discard
  blob_ = nullptr;
}

void EngineBlob::cancel(Status* status) {
  if (blob_ == nullptr) return;
  blob_->cancel(status);  // throws on failure, leaving blob_ to discard
  blob_ = nullptr;
}

void EngineBlob::discard() noexcept {
  if (blob_ == nullptr) return;
  ::Firebird::IStatus* own = master_ != nullptr ? master_->getStatus() : nullptr;
  if (own == nullptr) {
    blob_->release();
  } else {
    ::Firebird::CheckStatusWrapper wrapper(own);
    blob_->cancel(&wrapper);
    if (wrapper.getState() & ::Firebird::IStatus::STATE_ERRORS) blob_->release();
    own->dispose();
  }
  blob_ = nullptr;
}

BlobCall::BlobCall(Status* status, ::Firebird::IExternalContext* context, const BlobLayout& layout,
                   const unsigned char* in, unsigned char* out)
    : status_(status), layout_(layout), in_(in), out_(out), codes_(layout.codes(in)) {
  argument_.set_master(context->getMaster());
  result_.set_master(context->getMaster());
  attachment_.reset(context->getAttachment(status));
  transaction_.reset(context->getTransaction(status));
}

std::size_t BlobCall::read(Byte* buffer, std::size_t capacity) {
  if (argument_ended_) return 0;
  if (argument_.get() == nullptr)
    argument_.open(status_, attachment_.get(), transaction_.get(), layout_.text_id(in_));
  const auto length = static_cast<unsigned>(std::min(capacity, segment_limit));
  for (;;) {
    unsigned got = 0;
    if (argument_.get()->getSegment(status_, length, buffer, &got) == ::Firebird::IStatus::RESULT_NO_DATA) {
      argument_ended_ = true;
      argument_.close(status_);
      return 0;
    }
    if (got > 0) return got;  // a segment may be empty: read on
  }
}

void BlobCall::rewind() {
  argument_.close(status_);
  argument_ended_ = false;
}

void BlobCall::discard_written() {
  result_.cancel(status_);
  result_id_ = {};
}

void BlobCall::open_result() {
  if (result_.get() == nullptr) result_.create(status_, attachment_.get(), transaction_.get(), result_id_);
}

void BlobCall::write(const Byte* bytes, std::size_t n) {
  open_result();
  while (n > 0) {
    const auto length = static_cast<unsigned>(std::min(n, segment_limit));
    result_.get()->putSegment(status_, length, bytes);
    bytes += length;
    n -= length;
  }
}

void BlobCall::finish(BlobResult result) {
  argument_.close(status_);
  if (result != BlobResult::text) return;
  open_result();
  result_.close(status_);
  layout_.set_result_blob(out_, result_id_);
}

}  // namespace quelvar::udr
