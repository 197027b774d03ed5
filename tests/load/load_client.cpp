// SPDX-License-Identifier: MIT
// Many connections at once to a Firebird server, each calling the seven
// functions thousands of times on text of its own and checking every result
// against the shared table of calls and expected bytes.
//
//   quelvar_load_client DATABASE CONNECTIONS CALLS_PER_CONNECTION
//
// The user and password come from ISC_USER and ISC_PASSWORD. Prints one
// summary line; exits 1 on any wrong result or engine error.
#include <firebird/Interface.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "entry_point_cases.hpp"
#include "hex.hpp"

namespace {

using Bytes = std::string;
using quelvar::cases::code_arity;
using quelvar::cases::from_hex;
using quelvar::cases::function_names;
using quelvar::cases::to_hex;

// One call to make: function, argument (nullopt for SQL NULL), codes, result.
struct Job {
  // Index into function_names, code_arity and the connection's statements_, so it must stay within
  // 0 to 6.
  int function;
  std::optional<Bytes> input;
  // Codes beyond the function's arity are carried along but never bound.
  std::int32_t code1;
  std::int32_t code2;
  std::optional<Bytes> expected;
};

// Ordinary calls come first, then the NULL ones, which expect NULL back whatever their codes.
std::vector<Job> jobs_from_cases() {
  std::vector<Job> jobs;
  for (const auto& call : quelvar::cases::calls)
    jobs.push_back({static_cast<int>(call.function), from_hex(call.input), call.code1, call.code2,
                    from_hex(call.expected)});
  for (const auto& call : quelvar::cases::null_calls)
    jobs.push_back({static_cast<int>(call.function), std::nullopt, call.code1, call.code2, std::nullopt});
  return jobs;
}

// Each connection's own text: the case's bytes repeated to some length and
// a tail of digits and spaces, which no function changes.
Job own_job(const Job& job, int connection, int call) {
  // NULL has no bytes to repeat, so this job is the same on each connection.
  if (!job.input) return job;
  Job own = job;
  own.input->clear();
  own.expected->clear();
  // Repeating both sides alike relies on the result for joined text being the joined results. The
  // total must also fit the VARCHAR(1000) of select_for: a 32-byte case makes 960 bytes and leaves
  // 40 for the tail.
  for (int i = 0; i < 30; ++i) {
    *own.input += *job.input;
    *own.expected += *job.expected;
  }
  // The numbers make the text differ between connections and between calls, so a result that
  // belongs to another call shows up as a mismatch.
  const std::string tail = " " + std::to_string(connection) + " " + std::to_string(call);
  *own.input += tail;
  *own.expected += tail;
  return own;
}

// The casts give the bare parameter marks their types, and OCTETS keeps the engine from converting
// the bytes between character sets. With arity 2 the text has three marks: the string, then both
// codes. rdb$database holds one row, so one execution makes one call.
std::string select_for(int function) {
  std::string sql =
      std::string("SELECT ") + function_names[function] + "(CAST(? AS VARCHAR(1000) CHARACTER SET OCTETS)";
  for (int i = 0; i < code_arity[function]; ++i) sql += ", CAST(? AS INTEGER)";
  return sql + ") FROM rdb$database";
}

// A prepared statement with its message buffers.
struct Statement {
  // The pointers stay null until prepare() fills them, which is how the destructor knows what
  // there is to release.
  Firebird::IStatement* statement = nullptr;
  Firebird::IMessageMetadata* in_meta = nullptr;
  Firebird::IMessageMetadata* out_meta = nullptr;
  // One message each way, laid out by the metadata above: values and null flags lie at the offsets
  // it reports. Both buffers are reused by each call of the function.
  std::vector<unsigned char> in;
  std::vector<unsigned char> out;
};

// One attachment, one transaction kept open for all the calls, and a prepared statement for each
// function. The status and message buffers are shared between calls without a lock, so an object
// belongs to a single thread.
class Connection {
 public:
  Connection(Firebird::IMaster* master, const std::string& database)
      : status_(master->getStatus()), provider_(master->getDispatcher()) {
    Firebird::IUtil* util = master->getUtilInterface();
    Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&status_, Firebird::IXpbBuilder::DPB, nullptr, 0);
    // A variable that is not set leaves its item out of the parameter block.
    if (const char* user = std::getenv("ISC_USER")) dpb->insertString(&status_, isc_dpb_user_name, user);
    if (const char* password = std::getenv("ISC_PASSWORD"))
      dpb->insertString(&status_, isc_dpb_password, password);
    // The attach reads the builder's own buffer, so the builder is disposed of only afterwards.
    attachment_ = provider_->attachDatabase(&status_, database.c_str(), dpb->getBufferLength(&status_),
                                            dpb->getBuffer(&status_));
    dpb->dispose();
    // Zero length and a null block ask for the default transaction parameters.
    transaction_ = attachment_->startTransaction(&status_, 0, nullptr);
    // Preparing needs both the attachment and the transaction, so it comes last.
    for (std::size_t f = 0; f < statements_.size(); ++f) prepare(statements_[f], static_cast<int>(f));
  }

  // The engine may already be gone when a round fails: never throw from here.
  ~Connection() {
    try {
      // Statements go first, then the transaction, then the attachment they all depend on. On
      // success free, commit and detach also give up their interfaces, so no release follows them.
      for (auto& s : statements_) {
        if (s.in_meta) s.in_meta->release();
        if (s.out_meta) s.out_meta->release();
        if (s.statement) s.statement->free(&status_);
      }
      if (transaction_) transaction_->commit(&status_);
      if (attachment_) attachment_->detach(&status_);
    } catch (const Firebird::FbException&) {
    }
    // These two stand outside the try block so that they run after an engine error as well. The
    // status goes last because the calls above report through it.
    provider_->release();
    status_.dispose();
  }

  // A copy would release the same interfaces a second time.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The function's result, nullopt for SQL NULL.
  std::optional<Bytes> call(const Job& job) {
    Statement& s = statements_[static_cast<std::size_t>(job.function)];
    set_varchar(s, 0, job.input);
    const std::int32_t codes[] = {job.code1, job.code2};
    // Parameter 0 is the text, so code i is bound at i + 1.
    for (int i = 0; i < code_arity[job.function]; ++i) set_integer(s, static_cast<unsigned>(i + 1), codes[i]);
    // The single row lands directly in s.out, with no cursor to open, fetch from or close.
    s.statement->execute(&status_, transaction_, s.in_meta, s.in.data(), s.out_meta, s.out.data());
    return varchar_at(s, 0);
  }

 private:
  void prepare(Statement& s, int function) {
    s.statement = attachment_->prepare(&status_, transaction_, 0, select_for(function).c_str(),
                                       SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    s.in_meta = s.statement->getInputMetadata(&status_);
    s.out_meta = s.statement->getOutputMetadata(&status_);
    // The metadata gives the full message size, flags and padding included; a change to the SQL in
    // select_for therefore needs no change here.
    s.in.assign(s.in_meta->getMessageLength(&status_), 0);
    s.out.assign(s.out_meta->getMessageLength(&status_), 0);
  }

  // A varchar field is a 16-bit length followed by the bytes, with no terminator. Its null flag is
  // a separate 16-bit value, -1 for NULL. The value must fit the 1000 octets declared in
  // select_for, because the copy goes by the value's own size.
  void set_varchar(Statement& s, unsigned index, const std::optional<Bytes>& value) {
    auto* null_flag = reinterpret_cast<std::int16_t*>(&s.in[s.in_meta->getNullOffset(&status_, index)]);
    *null_flag = value ? 0 : -1;
    // The field keeps the previous call's bytes, which the flag tells the engine to ignore.
    if (!value) return;
    unsigned char* field = &s.in[s.in_meta->getOffset(&status_, index)];
    const auto length = static_cast<std::uint16_t>(value->size());
    std::memcpy(field, &length, sizeof length);
    std::memcpy(field + sizeof length, value->data(), value->size());
  }

  void set_integer(Statement& s, unsigned index, std::int32_t value) {
    // The flag is written on each call, as the buffer is reused.
    auto* null_flag = reinterpret_cast<std::int16_t*>(&s.in[s.in_meta->getNullOffset(&status_, index)]);
    *null_flag = 0;
    std::memcpy(&s.in[s.in_meta->getOffset(&status_, index)], &value, sizeof value);
  }

  std::optional<Bytes> varchar_at(Statement& s, unsigned index) {
    const auto* null_flag =
        reinterpret_cast<const std::int16_t*>(&s.out[s.out_meta->getNullOffset(&status_, index)]);
    // The check must come first: for NULL the field's contents mean nothing.
    if (*null_flag != 0) return std::nullopt;
    const unsigned char* field = &s.out[s.out_meta->getOffset(&status_, index)];
    std::uint16_t length = 0;
    std::memcpy(&length, field, sizeof length);
    // Built from the stored length, so a zero byte inside the result would be kept and compared.
    return Bytes(reinterpret_cast<const char*>(field + sizeof length), length);
  }

  // Turns an engine error into an FbException, which is why no call in this class checks a status
  // itself. It is declared before the other members because they are obtained and used with it.
  Firebird::ThrowStatusWrapper status_;
  Firebird::IProvider* provider_;
  Firebird::IAttachment* attachment_ = nullptr;
  Firebird::ITransaction* transaction_ = nullptr;
  std::array<Statement, 7> statements_;
};

std::string shown(const std::optional<Bytes>& value) { return value ? to_hex(*value) : "NULL"; }

// Shared by all connection threads: the counters are atomic, and the mutex keeps printed lines
// whole.
struct Totals {
  std::atomic<long> calls{0};
  std::atomic<long> wrong{0};
  std::atomic<int> broken_connections{0};
  std::mutex print;
};

void report_wrong(Totals& totals, const Job& job, const std::optional<Bytes>& actual) {
  const std::lock_guard lock(totals.print);
  // The caller counts the error after this returns, so a lone thread prints while the count is 0
  // to 10, eleven lines in all. Several threads may print a few more.
  if (totals.wrong > 10) return;
  std::printf("wrong: %s(%s, %d, %d) = %s, expected %s\n", function_names[job.function],
              shown(job.input).c_str(), job.code1, job.code2, shown(actual).c_str(),
              shown(job.expected).c_str());
}

void run_connection(Firebird::IMaster* master, const std::string& database, int id, int calls,
                    const std::vector<Job>& jobs, Totals& totals) {
  try {
    Connection connection(master, database);
    for (int i = 0; i < calls; ++i) {
      // The id shifts the starting point, so connection 3 begins at jobs[3] while connection 0
      // begins at jobs[0]. Different functions thus run at the same moment, and the remainder
      // wraps round the list.
      const Job job = own_job(jobs[static_cast<std::size_t>(i + id) % jobs.size()], id, i);
      const std::optional<Bytes> actual = connection.call(job);
      ++totals.calls;
      // Optionals compare as a whole: NULL equals only NULL, and an empty string is a different
      // result.
      if (actual != job.expected) {
        report_wrong(totals, job, actual);
        ++totals.wrong;
      }
    }
  } catch (const Firebird::FbException& error) {
    // The connection is already destroyed here, so the text is made from the status held by the
    // exception.
    char text[512];
    master->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
    const std::lock_guard lock(totals.print);
    std::printf("connection %d: %s\n", id, text);
    ++totals.broken_connections;
  }
}

}  // namespace

// Exit status 2 means wrong usage, as distinct from 1 for a failed run.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATABASE CONNECTIONS CALLS_PER_CONNECTION\n", argv[0]);
    return 2;
  }
  const std::string database = argv[1];
  const int connections = std::atoi(argv[2]);
  const int calls = std::atoi(argv[3]);
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  const std::vector<Job> jobs = jobs_from_cases();
  Totals totals;
  std::vector<std::thread> threads;
  // std::thread copies its arguments unless they are wrapped. The references stay valid because
  // main joins the threads before these locals go away.
  for (int id = 0; id < connections; ++id)
    threads.emplace_back(run_connection, master, std::cref(database), id, calls, std::cref(jobs),
                         std::ref(totals));
  for (auto& thread : threads) thread.join();
  std::printf("%d connections, %ld calls, %ld wrong, %d connections failed\n", connections,
              totals.calls.load(), totals.wrong.load(), totals.broken_connections.load());
  return totals.wrong == 0 && totals.broken_connections == 0 ? 0 : 1;
}
