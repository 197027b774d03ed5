// SPDX-License-Identifier: MIT
// The engine's blobs, as the test host hands them to the functions over
// memo columns: an attachment and a transaction whose references are
// counted, blobs kept as byte strings in segments of a chosen length, and
// one engine call, the n-th, that can be made to fail. Each blob remembers
// how it ended (closed, cancelled, or released while still open), so a
// check can see that every blob a call opened or created was closed or
// cancelled, on every way out.
#pragma once

#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace host_blobs {

using namespace Firebird;
using StatusType = CheckStatusWrapper;

// The blobs of one run and the engine call that is to fail.
struct Store {
  std::map<unsigned, std::string> blobs;  // by the id's low word
  std::size_t segment = 65535;            // the stored blobs' segment length
  unsigned next_id = 1;
  int calls = 0;       // engine calls so far
  int fail_at = 0;     // the call that fails (0: none)
  int live_blobs = 0;  // blob objects not yet gone
  int abandoned = 0;   // released while open, not after a failed cancel
  int attachment_references = 0;
  int transaction_references = 0;

  // Counts one engine call; true (and the status set) if it is the one
  // that fails.
  bool fails(StatusType* status) {
    if (++calls != fail_at) return false;
    static const ISC_STATUS error[] = {isc_arg_gds, isc_io_error, isc_arg_end};
    status->setErrors(error);
    return true;
  }
};

inline unsigned id_of(const ISC_QUAD& id) { return static_cast<unsigned>(id.gds_quad_low); }

class Blob final : public IBlobImpl<Blob, StatusType> {
 public:
  Blob(Store& store, unsigned id, bool writing) : store_(store), id_(id), writing_(writing) {
    ++store_.live_blobs;
  }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ > 0) return 1;
    if (open_ && !cancel_failed_) ++store_.abandoned;
    --store_.live_blobs;
    delete this;
    return 0;
  }

  void getInfo(StatusType*, unsigned, const unsigned char*, unsigned, unsigned char*) override {}
  int getSegment(StatusType* status, unsigned length, void* buffer, unsigned* got) override {
    if (store_.fails(status)) return IStatus::RESULT_ERROR;
    const std::string& bytes = store_.blobs[id_];
    if (at_ == bytes.size()) return IStatus::RESULT_NO_DATA;
    // A segment read into a shorter buffer comes in parts, as the engine's.
    const std::size_t segment_end = std::min(bytes.size(), (at_ / store_.segment + 1) * store_.segment);
    const std::size_t n = std::min<std::size_t>(length, segment_end - at_);
    std::memcpy(buffer, bytes.data() + at_, n);
    at_ += n;
    *got = static_cast<unsigned>(n);
    return at_ == segment_end ? IStatus::RESULT_OK : IStatus::RESULT_SEGMENT;
  }
  void putSegment(StatusType* status, unsigned length, const void* buffer) override {
    if (store_.fails(status)) return;
    if (!writing_ || length > 65535) {
      static const ISC_STATUS error[] = {isc_arg_gds, isc_segstr_no_write, isc_arg_end};
      status->setErrors(error);
      return;
    }
    store_.blobs[id_].append(static_cast<const char*>(buffer), length);
  }
  // As the engine's: done, the interface is released too.
  void cancel(StatusType* status) override {
    if (store_.fails(status)) {
      cancel_failed_ = true;
      return;
    }
    if (writing_) store_.blobs.erase(id_);
    open_ = false;
    release();
  }
  void close(StatusType* status) override {
    if (store_.fails(status)) return;
    open_ = false;
    release();
  }
  int seek(StatusType*, int, int) override { return 0; }

 private:
  Store& store_;
  unsigned id_;
  bool writing_;
  bool open_ = true;
  bool cancel_failed_ = false;
  int references_ = 1;
  std::size_t at_ = 0;
};

class Transaction final : public ITransactionImpl<Transaction, StatusType> {
 public:
  explicit Transaction(Store& store) : store_(store) {}
  void addRef() override { ++store_.transaction_references; }
  int release() override { return --store_.transaction_references; }
  void getInfo(StatusType*, unsigned, const unsigned char*, unsigned, unsigned char*) override {}
  void prepare(StatusType*, unsigned, const unsigned char*) override {}
  void commit(StatusType*) override {}
  void commitRetaining(StatusType*) override {}
  void rollback(StatusType*) override {}
  void rollbackRetaining(StatusType*) override {}
  void disconnect(StatusType*) override {}
  ITransaction* join(StatusType*, ITransaction*) override { return nullptr; }
  ITransaction* validate(StatusType*, IAttachment*) override { return nullptr; }
  ITransaction* enterDtc(StatusType*) override { return nullptr; }

 private:
  Store& store_;
};

class Attachment final : public IAttachmentImpl<Attachment, StatusType> {
 public:
  explicit Attachment(Store& store) : store_(store) {}
  void addRef() override { ++store_.attachment_references; }
  int release() override { return --store_.attachment_references; }

  IBlob* createBlob(StatusType* status, ITransaction*, ISC_QUAD* id, unsigned,
                    const unsigned char*) override {
    if (store_.fails(status)) return nullptr;
    const unsigned n = store_.next_id++;
    id->gds_quad_high = 0;
    id->gds_quad_low = n;
    store_.blobs[n];
    return new Blob(store_, n, true);
  }
  IBlob* openBlob(StatusType* status, ITransaction*, ISC_QUAD* id, unsigned, const unsigned char*) override {
    if (store_.fails(status)) return nullptr;
    if (!store_.blobs.count(id_of(*id))) {
      static const ISC_STATUS error[] = {isc_arg_gds, isc_bad_segstr_id, isc_arg_end};
      status->setErrors(error);
      return nullptr;
    }
    return new Blob(store_, id_of(*id), false);
  }

  void getInfo(StatusType*, unsigned, const unsigned char*, unsigned, unsigned char*) override {}
  ITransaction* startTransaction(StatusType*, unsigned, const unsigned char*) override { return nullptr; }
  ITransaction* reconnectTransaction(StatusType*, unsigned, const unsigned char*) override { return nullptr; }
  IRequest* compileRequest(StatusType*, unsigned, const unsigned char*) override { return nullptr; }
  void transactRequest(StatusType*, ITransaction*, unsigned, const unsigned char*, unsigned,
                       const unsigned char*, unsigned, unsigned char*) override {}
  int getSlice(StatusType*, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*, unsigned,
               const unsigned char*, int, unsigned char*) override {
    return 0;
  }
  void putSlice(StatusType*, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*, unsigned,
                const unsigned char*, int, unsigned char*) override {}
  void executeDyn(StatusType*, ITransaction*, unsigned, const unsigned char*) override {}
  IStatement* prepare(StatusType*, ITransaction*, unsigned, const char*, unsigned, unsigned) override {
    return nullptr;
  }
  ITransaction* execute(StatusType*, ITransaction*, unsigned, const char*, unsigned, IMessageMetadata*, void*,
                        IMessageMetadata*, void*) override {
    return nullptr;
  }
  IResultSet* openCursor(StatusType*, ITransaction*, unsigned, const char*, unsigned, IMessageMetadata*,
                         void*, IMessageMetadata*, const char*, unsigned) override {
    return nullptr;
  }
  IEvents* queEvents(StatusType*, IEventCallback*, unsigned, const unsigned char*) override {
    return nullptr;
  }
  void cancelOperation(StatusType*, int) override {}
  void ping(StatusType*) override {}
  void detach(StatusType*) override {}
  void dropDatabase(StatusType*) override {}

 private:
  Store& store_;
};

}  // namespace host_blobs
