// SPDX-License-Identifier: MIT
// Runs one statement as an application would: a connection with a given
// character set (none asked for with "default"), text parameters bound to the types the server describes,
// and every column of the first row printed as the bytes the client gets.
//
//   quelvar_example_client DATABASE CHARSET SQL [PARAMETER...]
//
// A parameter is text as given (x:HEX for raw bytes, an integer for an
// integer parameter, null: for SQL NULL). Each column is printed on a line
// of its own, raw, or NULL; with QUELVAR_EXAMPLE_HEX=1 as hex pairs. With
// QUELVAR_EXAMPLE_DESCRIBE=1 it prints instead how the server describes
// each parameter ("nullable" or "not nullable"), as a client library
// decides from it whether it may send NULL. The user and password
// come from ISC_USER and ISC_PASSWORD. Exits 1 with the engine's message
// on any error.
#include <firebird/Interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hex.hpp"

namespace {

using quelvar::cases::from_hex;
using quelvar::cases::to_hex;

// Prepares one statement, fills its input message from text, executes it and prints each output
// column. Control goes from main to run, which attaches, starts a transaction, prepares, and asks
// the server for the layout of both messages. Each layout gets a Message: set writes parameters
// into the input one before execute, and get reads the output one afterwards. One status object
// goes through all these calls and turns an engine error into an exception, so run checks no
// return values and main's handlers do the reporting. parameter_bytes skips the two characters of
// an "x:" prefix and decodes the rest, so "x:41" gives the single byte 0x41.
std::string parameter_bytes(const std::string& argument) {
  return argument.rfind("x:", 0) == 0 ? from_hex(argument.c_str() + 2) : argument;
}

// One message buffer laid out as the metadata says. The metadata is borrowed: it is neither
// retained nor released here, so it must stay alive for as long as set or get is called.
class Message {
 public:
  // The zero fill leaves every null flag at 0, which get reads as not NULL.
  Message(Firebird::ThrowStatusWrapper& status, Firebird::IMessageMetadata* meta)
      : status_(status), meta_(meta), buffer_(meta->getMessageLength(&status), 0) {}

  unsigned char* data() { return buffer_.data(); }

  void set(unsigned index, const std::string& argument) {
    // Tested before the type is looked at, so NULL can be sent even for a type the switch below
    // rejects.
    if (argument == "null:") {
      *null_flag(index) = -1;
      return;
    }
    *null_flag(index) = 0;
    unsigned char* field = &buffer_[meta_->getOffset(&status_, index)];
    const unsigned capacity = meta_->getLength(&status_, index);
    switch (meta_->getType(&status_, index)) {
      // A two-byte length comes first, then the bytes: "abc" is stored as 3 followed by three
      // bytes at offset 2. The capacity counts the text alone, and anything longer is cut to it.
      case SQL_VARYING: {
        const std::string bytes = parameter_bytes(argument);
        const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), capacity));
        std::memcpy(field, &length, sizeof length);
        std::memcpy(field + sizeof length, bytes.data(), length);
        break;
      }
      // Fixed-width text carries no length, so the rest of the field must be blanks: "ab" in a
      // field of 5 becomes "ab" and three spaces.
      case SQL_TEXT: {
        const std::string bytes = parameter_bytes(argument);
        std::memset(field, ' ', capacity);
        std::memcpy(field, bytes.data(), std::min<std::size_t>(bytes.size(), capacity));
        break;
      }
      // Base 10 is fixed, so "010" is ten and not octal. The value is copied as bytes because the
      // field is only a place in a byte buffer.
      case SQL_LONG: {
        const auto value = static_cast<std::int32_t>(std::strtol(argument.c_str(), nullptr, 10));
        std::memcpy(field, &value, sizeof value);
        break;
      }
      default:
        throw std::runtime_error("parameter " + std::to_string(index + 1) +
                                 " has a type this client does not bind");
    }
  }

  // No value means SQL NULL, which keeps it apart from an empty string.
  std::optional<std::string> get(unsigned index) {
    if (*null_flag(index) != 0) return std::nullopt;
    const unsigned char* field = &buffer_[meta_->getOffset(&status_, index)];
    const unsigned length = meta_->getLength(&status_, index);
    switch (meta_->getType(&status_, index)) {
      case SQL_VARYING: {
        std::uint16_t used = 0;
        std::memcpy(&used, field, sizeof used);
        return std::string(reinterpret_cast<const char*>(field + sizeof used), used);
      }
      // The full width is returned, with its padding blanks, since the client is to show exactly
      // what it received.
      case SQL_TEXT:
        return std::string(reinterpret_cast<const char*>(field), length);
      case SQL_LONG: {
        std::int32_t value = 0;
        std::memcpy(&value, field, sizeof value);
        return std::to_string(value);
      }
      default:
        throw std::runtime_error("column " + std::to_string(index + 1) +
                                 " has a type this client does not read");
    }
  }

 private:
  // The flag lies inside the same buffer at its own offset. set stores 0 or -1, while get takes
  // anything but 0 as NULL.
  std::int16_t* null_flag(unsigned index) {
    return reinterpret_cast<std::int16_t*>(&buffer_[meta_->getNullOffset(&status_, index)]);
  }

  Firebird::ThrowStatusWrapper& status_;
  Firebird::IMessageMetadata* meta_;
  std::vector<unsigned char> buffer_;
};

void run(Firebird::IMaster* master, Firebird::ThrowStatusWrapper& status, const std::string& database,
         const std::string& charset, const std::string& sql, const std::vector<std::string>& parameters) {
  Firebird::IUtil* util = master->getUtilInterface();
  Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
  // An unset variable leaves its item out of the parameter block altogether instead of sending an
  // empty one.
  if (const char* user = std::getenv("ISC_USER")) dpb->insertString(&status, isc_dpb_user_name, user);
  if (const char* password = std::getenv("ISC_PASSWORD"))
    dpb->insertString(&status, isc_dpb_password, password);
  if (charset != "default") dpb->insertString(&status, isc_dpb_lc_ctype, charset.c_str());
  Firebird::IProvider* provider = master->getDispatcher();
  Firebird::IAttachment* attachment = provider->attachDatabase(
      &status, database.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
  // Disposed of only after the attach, which reads the block's own buffer.
  dpb->dispose();
  Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
  Firebird::IStatement* statement = attachment->prepare(&status, transaction, 0, sql.c_str(), SQL_DIALECT_V6,
                                                        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  Firebird::IMessageMetadata* in_meta = statement->getInputMetadata(&status);
  Firebird::IMessageMetadata* out_meta = statement->getOutputMetadata(&status);
  // The variable's presence decides, whatever its value. This comes before the parameter count is
  // checked, so a statement can be described without giving any parameters.
  if (std::getenv("QUELVAR_EXAMPLE_DESCRIBE") != nullptr) {
    for (unsigned i = 0; i < in_meta->getCount(&status); ++i)
      std::printf("%s\n", in_meta->isNullable(&status, i) ? "nullable" : "not nullable");
    in_meta->release();
    out_meta->release();
    statement->free(&status);
    transaction->commit(&status);
    attachment->detach(&status);
    return;
  }
  // Must come before the binding loop, which uses each argument's position as an index into the
  // input metadata.
  if (in_meta->getCount(&status) != parameters.size())
    throw std::runtime_error("the statement has " + std::to_string(in_meta->getCount(&status)) +
                             " parameters, " + std::to_string(parameters.size()) + " given");
  Message in(status, in_meta);
  Message out(status, out_meta);
  for (unsigned i = 0; i < parameters.size(); ++i) in.set(i, parameters[i]);
  // Each buffer is passed with the metadata it was laid out by, as the offsets hold for that
  // layout alone.
  statement->execute(&status, transaction, in_meta, in.data(), out_meta, out.data());
  const bool hex = std::getenv("QUELVAR_EXAMPLE_HEX") != nullptr;
  for (unsigned i = 0; i < out_meta->getCount(&status); ++i) {
    const std::optional<std::string> value = out.get(i);
    const std::string shown = !value ? "NULL" : hex ? to_hex(*value) : *value;
    // Written by length, so NUL bytes inside a column reach the output too.
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
  }
  in_meta->release();
  out_meta->release();
  // The order runs from the inside out: statement, then transaction, then attachment.
  statement->free(&status);
  transaction->commit(&status);
  attachment->detach(&status);
  provider->release();
}

}  // namespace

int main(int argc, char** argv) {
  // Four counts the program's name, so DATABASE, CHARSET and SQL are required. Status 2 keeps
  // wrong usage apart from the 1 of a failed run.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DATABASE CHARSET SQL [PARAMETER...]\n", argv[0]);
    return 2;
  }
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  int exit_code = 0;
  try {
    // With exactly four arguments the range is empty and the statement runs without parameters.
    run(master, status, argv[1], argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
  } catch (const Firebird::FbException& error) {
    char text[1024];
    master->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
    std::fprintf(stderr, "%s\n", text);
    exit_code = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    exit_code = 1;
  }
  status.dispose();
  return exit_code;
}
