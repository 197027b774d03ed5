// SPDX-License-Identifier: MIT
// The functions over memo columns through a client, on blobs that isql
// cannot make: segmented blobs of chosen segment lengths and stream blobs,
// of the sizes around the module's buffer and the engine's largest segment
// and of several MiB, each result read back and compared with the
// reference model; and statements cancelled while a large memo is read.
//
//   quelvar_blob_client DATABASE segments
//   quelvar_blob_client DATABASE cancel
//
// The database has the declarations of quelvar_udr.sql. Prints one line per
// fault and exits 1 if there was any.
#include <firebird/Interface.h>
#include <iconv.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "entry_point_cases.hpp"
#include "reference_model.hpp"

namespace {

using namespace Firebird;
using quelvar::cases::Function;

int faults = 0;

void fault(const std::string& what) {
  std::printf("FAULT %s\n", what.c_str());
  ++faults;
}

IMaster* master = fb_get_master_interface();

// A prepared statement with its messages; parameters and columns are ints
// or blob ids, in the engine's layout.
class Statement {
 public:
  Statement(ThrowStatusWrapper& status, IAttachment* attachment, ITransaction* transaction, const char* sql)
      : status_(status), transaction_(transaction) {
    statement_ = attachment->prepare(&status, transaction, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    in_meta_ = statement_->getInputMetadata(&status);
    out_meta_ = statement_->getOutputMetadata(&status);
    in_.assign(in_meta_->getMessageLength(&status), 0);
    out_.assign(out_meta_->getMessageLength(&status), 0);
  }
  ~Statement() {
    in_meta_->release();
    out_meta_->release();
    statement_->release();
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // value nullopt: SQL NULL.
  template <typename T>
  void set(unsigned index, std::optional<T> value) {
    const ISC_SHORT null = value ? 0 : -1;
    std::memcpy(&in_[in_meta_->getNullOffset(&status_, index)], &null, sizeof null);
    if (value) std::memcpy(&in_[in_meta_->getOffset(&status_, index)], &*value, sizeof(T));
  }

  void execute() {
    statement_->execute(&status_, transaction_, in_meta_, in_.data(), out_meta_, out_.data());
  }

  bool is_null(unsigned index) const {
    ISC_SHORT null;
    std::memcpy(&null, &out_[out_meta_->getNullOffset(&status_, index)], sizeof null);
    return null != 0;
  }
  template <typename T>
  T get(unsigned index) const {
    T value;
    std::memcpy(&value, &out_[out_meta_->getOffset(&status_, index)], sizeof value);
    return value;
  }

 private:
  ThrowStatusWrapper& status_;
  ITransaction* transaction_;
  IStatement* statement_ = nullptr;
  IMessageMetadata* in_meta_ = nullptr;
  IMessageMetadata* out_meta_ = nullptr;
  std::vector<unsigned char> in_, out_;
};

struct Connection {
  explicit Connection(const char* database) : status(master->getStatus()) {
    IUtil* util = master->getUtilInterface();
    IXpbBuilder* dpb = util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_lc_ctype, "NONE");
    attachment = master->getDispatcher()->attachDatabase(&status, database, dpb->getBufferLength(&status),
                                                         dpb->getBuffer(&status));
    dpb->dispose();
    transaction = attachment->startTransaction(&status, 0, nullptr);
  }
  ~Connection() {
    if (transaction) transaction->release();
    if (attachment) attachment->release();
    status.dispose();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void commit() {
    transaction->commit(&status);
    transaction = attachment->startTransaction(&status, 0, nullptr);
  }

  ThrowStatusWrapper status;
  IAttachment* attachment = nullptr;
  ITransaction* transaction = nullptr;
};

// A blob written with segments of segment bytes, or as a stream blob
// (segment 0, written in pieces of 10000 bytes).
ISC_QUAD write_blob(Connection& c, const std::string& bytes, std::size_t segment) {
  const unsigned char stream[] = {isc_bpb_version1, isc_bpb_type, 1, isc_bpb_type_stream};
  ISC_QUAD id;
  IBlob* blob = c.attachment->createBlob(&c.status, c.transaction, &id, segment ? 0 : sizeof stream,
                                         segment ? nullptr : stream);
  const std::size_t piece = segment ? segment : 10000;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::size_t n = std::min(piece, bytes.size() - at);
    blob->putSegment(&c.status, static_cast<unsigned>(n), bytes.data() + at);
  }
  blob->close(&c.status);
  return id;
}

std::string read_blob(Connection& c, ISC_QUAD id) {
  IBlob* blob = c.attachment->openBlob(&c.status, c.transaction, &id, 0, nullptr);
  std::string bytes;
  std::vector<char> buffer(65535);
  unsigned got = 0;
  for (;;) {
    const int result = blob->getSegment(&c.status, static_cast<unsigned>(buffer.size()), buffer.data(), &got);
    if (result == IStatus::RESULT_NO_DATA) break;
    bytes.append(buffer.data(), got);
  }
  blob->close(&c.status);
  return bytes;
}

// Every byte but 0x00, at random, so that every byte value occurs in each
// value of some length.
std::string random_text(std::size_t n, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(1, 255);
  std::string text(n, '\0');
  for (char& c : text) c = static_cast<char>(byte(random));
  return text;
}

const char* const queries[] = {
    "SELECT cs_convert_blob(b, ?, ?) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_upper_def_blob(b, ?) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_out_upper_def_blob(b, ?) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_out_def_blob(b, ?) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_upper_blob(b) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_out_upper_blob(b) FROM quelvar_memo WHERE id = ?",
    "SELECT cs_out_blob(b) FROM quelvar_memo WHERE id = ?",
};

// The result of function on row id, codes as given, against the model of
// the text up to its first NUL.
void check_call(Connection& c, Function function, int id, const std::string& value, std::int32_t code1,
                std::int32_t code2, const std::string& what) {
  const auto f = static_cast<int>(function);
  Statement s(c.status, c.attachment, c.transaction, queries[f]);
  const int arity = quelvar::cases::code_arity[f];
  if (arity >= 1) s.set<ISC_LONG>(0, code1);
  if (arity >= 2) s.set<ISC_LONG>(1, code2);
  s.set<ISC_LONG>(static_cast<unsigned>(arity), id);
  s.execute();
  const std::string text = value.substr(0, value.find('\0'));
  const std::string expected = model::expected(function, text, code1, code2).bytes;
  const std::string name = std::string(quelvar::cases::function_names[f]) + "_blob " + what;
  if (s.is_null(0)) return fault(name + ": NULL");
  const std::string got = read_blob(c, s.get<ISC_QUAD>(0));
  if (got != expected) {
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    fault(name + ": " + std::to_string(got.size()) + " bytes, " + std::to_string(expected.size()) +
          " expected, first difference at " + std::to_string(at));
  }
}

// The UTF-8 text in the code page to, by glibc's iconv.
std::string iconv_to(const char* to, const std::string& utf_8) {
  std::string out(utf_8.size(), '\0');
  const iconv_t descriptor = iconv_open(to, "UTF-8");
  char* in = const_cast<char*>(utf_8.data());
  char* at = out.data();
  std::size_t in_left = utf_8.size(), out_left = out.size();
  if (descriptor == reinterpret_cast<iconv_t>(-1) ||
      iconv(descriptor, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1))
    fault(std::string("iconv to ") + to);
  if (descriptor != reinterpret_cast<iconv_t>(-1)) iconv_close(descriptor);
  out.resize(out.size() - out_left);
  return out;
}

// cs_repair_blob on memos past the 65536 bytes it decides by, in each
// segment length and as stream blobs, against iconv: UTF-8 and CP852 text
// (segments cut its UTF-8 characters) comes back in Windows-1250; with a
// character Windows-1250 lacks at its very end, as it is.
void repair_segments(Connection& c, int& id) {
  // Czech text with letters beyond the Czech ones; CP852 lacks „ “ –.
  std::string utf_8, plain;
  while (utf_8.size() < 70000) utf_8 += "Příliš žluťoučký kůň úpěl ďábelské ódy; „Grüß Gott“ – řekl. ";
  while (plain.size() < 70000) plain += "Příliš žluťoučký kůň úpěl ďábelské ódy; Grüß Gott, řekl Müller. ";
  struct Memo {
    std::string value, expected, what;
  };
  const Memo memos[] = {{utf_8, iconv_to("WINDOWS-1250", utf_8), "UTF-8"},
                        {iconv_to("IBM852", plain), iconv_to("WINDOWS-1250", plain), "CP852"},
                        {utf_8 + "\xE2\x86\x92", utf_8 + "\xE2\x86\x92", "UTF-8 ending in an arrow"}};
  const std::size_t segment_lengths[] = {7, 32767, 32769, 65535, 0};
  Statement insert(c.status, c.attachment, c.transaction, "INSERT INTO quelvar_memo (id, b) VALUES (?, ?)");
  const int first = id + 1;
  for (const Memo& memo : memos) {
    for (const std::size_t segment : segment_lengths) {
      insert.set<ISC_LONG>(0, ++id);
      insert.set<ISC_QUAD>(1, write_blob(c, memo.value, segment));
      insert.execute();
    }
  }
  c.commit();
  int row = first;
  for (const Memo& memo : memos) {
    for (const std::size_t segment : segment_lengths) {
      Statement s(c.status, c.attachment, c.transaction,
                  "SELECT cs_repair_blob(b) FROM quelvar_memo WHERE id = ?");
      s.set<ISC_LONG>(0, row++);
      s.execute();
      const std::string what =
          "cs_repair_blob on " + memo.what + " in " +
          (segment ? std::to_string(segment) + "-byte segments" : std::string("a stream blob"));
      if (s.is_null(0))
        fault(what + ": NULL");
      else if (read_blob(c, s.get<ISC_QUAD>(0)) != memo.expected)
        fault(what + ": not iconv's bytes");
    }
  }
  c.commit();
}

int segments(const char* database) {
  Connection c(database);
  std::mt19937 random(29);
  const std::size_t sizes[] = {0,     1,     2,     255,   32767, 32768,
                               32769, 65534, 65535, 65536, 65537, 3 * 1048576 + 5};
  const std::size_t segment_lengths[] = {1, 7, 32767, 32769, 65535, 0};
  struct Row {
    int id;
    std::string value;
    std::size_t segment;
    std::string what;
  };
  std::vector<Row> rows;
  int id = 0;
  for (const std::size_t size : sizes) {
    for (const std::size_t segment : segment_lengths) {
      if (segment == 1 && size > 65537) continue;  // a million round trips prove nothing more
      rows.push_back(
          {++id, random_text(size, random), segment,
           std::to_string(size) + " bytes in " +
               (segment ? std::to_string(segment) + "-byte segments" : std::string("a stream blob"))});
    }
  }
  // The text ends at its first NUL, also far into the memo.
  std::string with_nul = random_text(100000, random);
  with_nul[70000] = '\0';
  rows.push_back({++id, with_nul, 32768, "100000 bytes with 0x00 at 70000"});
  rows.push_back({++id, std::string(1, '\0') + random_text(40000, random), 32768, "0x00 then 40000 bytes"});
  {
    Statement insert(c.status, c.attachment, c.transaction, "INSERT INTO quelvar_memo (id, b) VALUES (?, ?)");
    for (const Row& row : rows) {
      insert.set<ISC_LONG>(0, row.id);
      insert.set<ISC_QUAD>(1, write_blob(c, row.value, row.segment));
      insert.execute();
    }
  }
  c.commit();
  // Each function on each row, the codes going round 1 to 8, 0 and 9.
  int round = 0;
  for (const Row& row : rows) {
    for (int f = 0; f < 7; ++f, ++round) {
      const std::int32_t code1 = round % 10, code2 = (round / 10) % 10;
      check_call(c, static_cast<Function>(f), row.id, row.value, code1, code2,
                 row.what + " (codes " + std::to_string(code1) + ", " + std::to_string(code2) + ")");
    }
  }
  c.commit();
  repair_segments(c, id);
  std::printf("%zu memos, each through the seven, and cs_repair_blob on 15: %d faults\n", rows.size(),
              faults);
  return faults == 0 ? 0 : 1;
}

// A statement that reads one large memo again and again, cancelled from
// another thread: it must fail as cancelled, and the attachment must go on
// answering, the transaction commit and the database detach.
int cancel(const char* database) {
  Connection c(database);
  std::mt19937 random(6);
  const std::string big = random_text(16 * 1048576, random);
  {
    Statement insert(c.status, c.attachment, c.transaction, "INSERT INTO quelvar_memo (id, b) VALUES (?, ?)");
    insert.set<ISC_LONG>(0, 1);
    insert.set<ISC_QUAD>(1, write_blob(c, big, 32000));
    insert.execute();
  }
  c.commit();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    std::atomic<bool> done{false};
    std::string error;
    std::thread worker([&] {
      try {
        Statement s(c.status, c.attachment, c.transaction,
                    "SELECT COUNT(*) FROM (SELECT FIRST 2000 1 AS n FROM rdb$types a CROSS JOIN rdb$types b) "
                    "WHERE OCTET_LENGTH(cs_out_upper_blob((SELECT b FROM quelvar_memo WHERE id = 1))) > 0");
        s.execute();
        error = "not cancelled";
      } catch (const FbException& e) {
        char text[512];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        error = e.getStatus()->getErrors()[1] == isc_cancelled ? "" : text;
      }
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
    ThrowStatusWrapper status(master->getStatus());
    try {
      c.attachment->cancelOperation(&status, fb_cancel_raise);
    } catch (const FbException&) {
      // nothing running at that instant: the worker reports it
    }
    status.dispose();
    worker.join();
    if (!error.empty()) fault("cancel " + std::to_string(attempt) + ": " + error);
    // The attachment answers, in the same transaction.
    check_call(c, Function::out, 1, big, 0, 0, "after cancel " + std::to_string(attempt));
  }
  c.commit();
  c.transaction->commit(&c.status);
  c.transaction = nullptr;
  c.attachment->detach(&c.status);
  c.attachment = nullptr;
  std::printf("3 statements cancelled while reading a 16 MiB memo: %d faults\n", faults);
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATABASE segments|cancel\n", argv[0]);
    return 2;
  }
  try {
    const std::string mode = argv[2];
    if (mode == "segments") return segments(argv[1]);
    if (mode == "cancel") return cancel(argv[1]);
    std::fprintf(stderr, "unknown mode %s\n", argv[2]);
    return 2;
  } catch (const FbException& e) {
    char text[1024];
    master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    std::printf("FAULT engine error: %s\n", text);
    return 1;
  }
}
