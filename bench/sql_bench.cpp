// SPDX-License-Identifier: MIT
// Times SELECT SUM(CHAR_LENGTH(f(txt))) over a table of Czech text in an
// embedded Firebird database, for each expression of a query list, several
// runs interleaved; prints each run's seconds per query, lines
// "RUN LABEL SECONDS" (bench/sql/run.sh sums them up), and fails when a
// result's total length differs from the bare column's.
//
// Usage: quelvar_sql_bench DATABASE ROWS RUNS QUERY_LIST...
// DATABASE must exist. A query list has lines "label|expression|twin|target":
// expression is SQL over the column txt; twin and target are for the
// summary. "bare" must be a label.
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "czech_text.hpp"

namespace {

constexpr std::size_t min_row_length = 3;
// Must agree with VARCHAR(60) in fill_table; it also sizes the parameter buffer in
// execute_with_text.
constexpr std::size_t max_row_length = 60;
constexpr unsigned short dialect = 3;
constexpr const char* bare_label = "bare";

// Builds the whole message before throwing, because the destructors that run during unwinding
// reuse the same status vector.
[[noreturn]] void fail(const ISC_STATUS* status, const std::string& what) {
  std::string message = what;
  char buffer[512];
  // fb_interpret moves this pointer on by one message per call and returns 0 at the end, so it
  // works on a copy of the caller's pointer.
  const ISC_STATUS* vector = status;
  while (fb_interpret(buffer, sizeof buffer, &vector) != 0) message += std::string("\n  ") + buffer;
  throw std::runtime_error(message);
}

// One attachment with at most one open transaction. Every call shares status_, so an error must be
// read before the next call overwrites it.
class Database {
 public:
  explicit Database(const std::string& path) {
    std::string dpb{static_cast<char>(isc_dpb_version1)};
    append(dpb, isc_dpb_user_name, "SYSDBA");
    // The connection uses the column's own character set, so parameter bytes are stored as they
    // are.
    append(dpb, isc_dpb_lc_ctype, "WIN1250");
    // No fallback to CREATE DATABASE: its "File exists" would hide why the
    // attachment failed.
    check(isc_attach_database(status_, 0, path.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()),
          "attach " + path);
  }
  ~Database() {
    // A successful commit sets the handle back to 0, so this only acts when an exception left a
    // transaction open.
    if (tr_ != 0) isc_rollback_transaction(status_, &tr_);
    isc_detach_database(status_, &db_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void begin() { check(isc_start_transaction(status_, &tr_, 1, &db_, 0, nullptr), "start transaction"); }
  void commit() { check(isc_commit_transaction(status_, &tr_), "commit"); }

  void execute(const std::string& sql) {
    check(isc_dsql_execute_immediate(status_, &db_, &tr_, 0, sql.c_str(), dialect, nullptr), sql);
  }

  isc_db_handle* db() { return &db_; }
  isc_tr_handle* tr() { return &tr_; }
  ISC_STATUS* status() { return status_; }
  void check(ISC_STATUS result, const std::string& what) {
    if (result != 0) fail(status_, what);
  }

 private:
  // Adds one parameter as tag, length byte, bytes: "SYSDBA" becomes the tag, 6 and six characters.
  // The single length byte limits a value to 255 bytes.
  static void append(std::string& dpb, char tag, const std::string& value) {
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
  }

  ISC_STATUS_ARRAY status_{};
  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;
};

// One prepared statement with at most one parameter and one result column.
class Statement {
 public:
  // Needs a transaction already begun on db, which must outlive the statement. Preparing describes
  // the result column in out_, and describe_bind the parameter in in_.
  Statement(Database& db, const std::string& sql) : db_(db), sql_(sql) {
    in_ = new_sqlda();
    out_ = new_sqlda();
    db.check(isc_dsql_allocate_statement(db.status(), db.db(), &stmt_), "allocate");
    db.check(isc_dsql_prepare(db.status(), db.tr(), &stmt_, 0, sql.c_str(), dialect, out_), sql);
    db.check(isc_dsql_describe_bind(db.status(), &stmt_, 1, in_), sql);
  }
  ~Statement() {
    isc_dsql_free_statement(db_.status(), &stmt_, DSQL_drop);
    std::free(in_);
    std::free(out_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The text must not exceed max_row_length bytes. The descriptor points into the local value, so
  // it is set again on each call and means nothing once the call returns.
  void execute_with_text(const std::string& text) {
    struct {
      short length;
      char bytes[max_row_length];
    } value{};
    value.length = static_cast<short>(text.size());
    std::memcpy(value.bytes, text.data(), text.size());
    XSQLVAR& var = in_->sqlvar[0];
    var.sqltype = SQL_VARYING;
    var.sqllen = static_cast<short>(max_row_length);
    var.sqldata = reinterpret_cast<char*>(&value);
    db_.check(isc_dsql_execute(db_.status(), db_.tr(), &stmt_, 1, in_), sql_);
  }

  // Runs the statement and fetches its first row; a statement without a row is an error, while a
  // NULL result comes back as -1.
  ISC_INT64 single_int64() {
    ISC_INT64 value = 0;
    short null = 0;
    XSQLVAR& var = out_->sqlvar[0];
    // The added 1 is the nullable bit, which makes the client report NULL through sqlind. Asking
    // for a 64-bit integer here has the client convert whatever integer type the column has.
    var.sqltype = SQL_INT64 + 1;
    var.sqlscale = 0;
    var.sqllen = sizeof value;
    var.sqldata = reinterpret_cast<char*>(&value);
    var.sqlind = &null;
    db_.check(isc_dsql_execute(db_.status(), db_.tr(), &stmt_, 1, nullptr), sql_);
    const ISC_STATUS fetched = isc_dsql_fetch(db_.status(), &stmt_, 1, out_);
    if (fetched != 0) fail(db_.status(), sql_ + ": no row");
    // Closes the cursor but keeps the statement prepared; the destructor drops it.
    isc_dsql_free_statement(db_.status(), &stmt_, DSQL_close);
    return null != 0 ? -1 : value;
  }

 private:
  // Zeroed memory with room for one column, released with free in the destructor. sqln tells the
  // client how many entries it may fill.
  static XSQLDA* new_sqlda() {
    auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 1;
    return sqlda;
  }

  Database& db_;
  // A copy, since time_query passes a temporary string and errors quote the SQL later.
  std::string sql_;
  isc_stmt_handle stmt_ = 0;
  XSQLDA* in_ = nullptr;
  XSQLDA* out_ = nullptr;
};

// Returns -1 when the count fails, which makes run fill the table. The commit ends the transaction
// on both paths.
ISC_INT64 row_count(Database& db) {
  db.begin();
  ISC_INT64 count = -1;
  try {
    Statement count_rows(db, "SELECT COUNT(*) FROM bench_text");
    count = count_rows.single_int64();
  } catch (const std::runtime_error&) {
    // No table yet.
  }
  db.commit();
  return count;
}

void fill_table(Database& db, std::size_t rows) {
  std::fprintf(stderr, "filling bench_text with %zu rows...\n", rows);
  db.begin();
  try {
    db.execute("DROP TABLE bench_text");
    db.commit();
    db.begin();
  } catch (const std::runtime_error&) {
    // A failed DROP leaves its transaction open, so it is ended here and a new one begun, as on
    // the successful path.
    db.commit();
    db.begin();
  }
  db.execute("CREATE TABLE bench_text (id INTEGER NOT NULL, txt VARCHAR(60) CHARACTER SET WIN1250)");
  // The new table has to be committed before the INSERT below can be prepared against it.
  db.commit();
  db.begin();
  {
    Statement insert(db, "INSERT INTO bench_text (id, txt) VALUES (0, ?)");
    quelvar::bench::CzechRows generator(min_row_length, max_row_length);
    for (std::size_t i = 0; i < rows; ++i) insert.execute_with_text(generator.next());
  }
  // The block above has already dropped the INSERT; all rows go in as one transaction.
  db.commit();
}

// seconds gets one entry per timed run, in run order; sum holds only the latest result.
struct Query {
  std::string label;
  std::string expression;
  std::vector<double> seconds;
  ISC_INT64 sum = 0;
};

std::vector<Query> read_queries(const std::vector<std::string>& files) {
  std::vector<Query> queries;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const auto bar1 = line.find('|');
      const auto bar2 = line.find('|', bar1 + 1);
      if (bar1 == std::string::npos) throw std::runtime_error("bad query line: " + line);
      Query q;
      q.label = line.substr(0, bar1);
      // For "bare|txt|a|b" the bars are at 4 and 8, so this takes 3 characters from 5: "txt".
      // Without a second bar the rest of the line is taken. An expression therefore cannot contain
      // a bar, not even SQL's || operator.
      q.expression = line.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1);
      queries.push_back(q);
    }
  }
  return queries;
}

double time_query(Database& db, Query& q, const char* limit = "") {
  db.begin();
  Statement select(db, "SELECT SUM(CHAR_LENGTH(" + q.expression + ")) FROM bench_text" + limit);
  // The clock starts after the statement is prepared, so the time covers execution, the fetch and
  // closing the cursor, but neither preparing nor the commit.
  const auto start = std::chrono::steady_clock::now();
  q.sum = select.single_int64();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  db.commit();
  return elapsed.count();
}

void print_times(const std::vector<Query>& queries) {
  for (const Query& q : queries) {
    for (std::size_t r = 0; r < q.seconds.size(); ++r) {
      std::printf("%zu %s %.9f\n", r + 1, q.label.c_str(), q.seconds[r]);
    }
  }
}

// With duplicate labels the first wins. The reference is good only while the vector is unchanged.
const Query& find(const std::vector<Query>& queries, const std::string& label) {
  for (const Query& q : queries) {
    if (q.label == label) return q;
  }
  throw std::runtime_error("no query labelled " + label);
}

// Returns false when a result's length differs from the column's.
bool lengths_match(const std::vector<Query>& queries) {
  const Query& bare = find(queries, bare_label);
  bool match = true;
  // Goes on after a mismatch so that each differing query is reported. Only total lengths are
  // compared, so altered text of equal length passes.
  for (const Query& q : queries) {
    if (q.sum == bare.sum) continue;
    std::fprintf(stderr, "quelvar_sql_bench: %s: total length %lld, the bare column's %lld\n",
                 q.label.c_str(), static_cast<long long>(q.sum), static_cast<long long>(bare.sum));
    match = false;
  }
  return match;
}

int run(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s DATABASE ROWS RUNS QUERY_LIST...\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const auto rows = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
  const int runs = std::atoi(argv[3]);
  // Also catches arguments that are not numbers, which both conversions turn into 0.
  if (rows == 0 || runs < 1) throw std::runtime_error("ROWS and RUNS must be at least 1");
  std::vector<Query> queries = read_queries(std::vector<std::string>(argv + 4, argv + argc));
  Database db(path);
  // Only the row count is compared, so a table with the right number of rows is reused whatever
  // its contents.
  if (row_count(db) != static_cast<ISC_INT64>(rows)) fill_table(db, rows);
  // Loads the modules, character sets and pages before anything is timed.
  for (Query& q : queries) time_query(db, q, " ROWS 1000");
  // Each run starts one query further on, so a slow spell of the machine
  // does not always fall on the same queries.
  for (std::size_t r = 0; r < static_cast<std::size_t>(runs); ++r) {
    for (std::size_t i = 0; i < queries.size(); ++i) {
      // With three queries, run 0 goes 0, 1, 2 and run 1 goes 1, 2, 0.
      Query& q = queries[(r + i) % queries.size()];
      q.seconds.push_back(time_query(db, q));
    }
    std::fprintf(stderr, "run %zu of %d done\n", r + 1, runs);
  }
  // Times are printed before the lengths are checked, so they are kept even when the check fails
  // or finds no bare query.
  print_times(queries);
  return lengths_match(queries) ? 0 : 1;
}

}  // namespace

// Exit status is 0 when all lengths match, 1 for a mismatch or an error, 2 for too few arguments.
// Catching here also ensures that unwinding runs the destructors, which roll back and detach.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quelvar_sql_bench: %s\n", e.what());
    return 1;
  }
}
