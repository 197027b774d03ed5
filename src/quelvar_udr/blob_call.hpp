// SPDX-License-Identifier: MIT
// One call of a function over memo columns, against the engine: the
// argument blob opened and the result blob created through the caller's
// attachment and transaction, as the UDR context gives them. Whatever the
// call leaves open, on any way out (an engine error, a cancelled statement),
// the destructor cancels, so no blob outlives the call.
#pragma once

#include <memory>

#include "quelvar_udr/blob_layout.hpp"
#include "quelvar_udr/blob_stream.hpp"

namespace quelvar::udr {

// A blob of the engine's, open for reading or writing.
class EngineBlob {
 public:
  EngineBlob() = default;
  EngineBlob(const EngineBlob&) = delete;
  EngineBlob& operator=(const EngineBlob&) = delete;
  ~EngineBlob() { discard(); }

  void open(Status* status, ::Firebird::IAttachment* attachment, ::Firebird::ITransaction* transaction,
            ISC_QUAD id);
  void create(Status* status, ::Firebird::IAttachment* attachment, ::Firebird::ITransaction* transaction,
              ISC_QUAD& id);
  ::Firebird::IBlob* get() const noexcept { return blob_; }
  // A successful close releases the interface, as every engine since 3.0
  // does; a failed one leaves it to discard.
  void close(Status* status);
  // The same for a cancel (a created blob is thrown away).
  void cancel(Status* status);
  void set_master(::Firebird::IMaster* master) noexcept { master_ = master; }

 private:
  // Cancels the blob (a created one is thrown away) with a status of its
  // own, whatever the call's status holds; releases it if that fails.
  void discard() noexcept;

  ::Firebird::IBlob* blob_ = nullptr;
  ::Firebird::IMaster* master_ = nullptr;
};

class BlobCall final : public SegmentSource, public SegmentSink, public Rereading {
 public:
  BlobCall(Status* status, ::Firebird::IExternalContext* context, const BlobLayout& layout,
           const unsigned char* in, unsigned char* out);
  BlobCall(const BlobCall&) = delete;
  BlobCall& operator=(const BlobCall&) = delete;
  ~BlobCall() = default;

  const sql::Codes& codes() const noexcept { return codes_; }
  // Where an argument the call refuses is reported; Status::checkException
  // then ends the call.
  Status* status() const noexcept { return status_; }
  // The argument's bytes, read from the blob opened at the first read.
  std::size_t read(Byte* buffer, std::size_t capacity) override;
  // The result's bytes, into the blob created at the call's first write.
  void write(const Byte* bytes, std::size_t n) override;
  // The argument closed, to be opened again at the next read.
  void rewind() override;
  // The result blob cancelled; the next write creates another.
  void discard_written() override;
  void give_integer(ISC_LONG value) noexcept { layout_.set_result_integer(out_, value); }
  // Closes what is open and, for a text result, hands the result blob
  // (empty if nothing was written) to the engine.
  void finish(BlobResult result);

 private:
  void open_result();

  struct Release {
    void operator()(::Firebird::IReferenceCounted* object) const noexcept { object->release(); }
  };

  Status* status_;
  const BlobLayout& layout_;
  const unsigned char* in_;
  unsigned char* out_;
  sql::Codes codes_;
  // Before the blobs, so that they go first.
  std::unique_ptr<::Firebird::IAttachment, Release> attachment_;
  std::unique_ptr<::Firebird::ITransaction, Release> transaction_;
  EngineBlob argument_;
  EngineBlob result_;
  ISC_QUAD result_id_{};
  bool argument_ended_ = false;
};

// The block of every function over memo columns: NULL gives NULL, a
// declaration of another shape is refused; otherwise body(call), then the
// result is handed over.
template <typename Body>
void run_blob_call(Status* status, ::Firebird::IExternalContext* context, const BlobLayout& layout,
                   BlobResult result, const unsigned char* in, unsigned char* out, Body body) {
  if (!layout.declared_as_expected()) {
    BlobLayout::refuse(status, result, layout.code_count());
    return;
  }
  if (layout.text_is_null(in)) {
    layout.set_result_null(out);
    return;
  }
  BlobCall call(status, context, layout, in, out);
  body(call);
  call.finish(result);
}

}  // namespace quelvar::udr
