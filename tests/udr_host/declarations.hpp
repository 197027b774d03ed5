// SPDX-License-Identifier: MIT
// The UDR function declarations of a script, read as the engine describes
// them: each parameter and the result as a message field (type, length,
// character set), the name as the engine stores it and the entry point.
// It reads the declaration scripts (each declaration run through EXECUTE
// STATEMENT) and the test's own shapes.
#pragma once

#include <string>
#include <vector>

namespace udr_host {

struct Field {
  std::string name;
  unsigned type = 0;  // SQL_VARYING, SQL_TEXT, SQL_LONG, ... (no nullable bit, as MsgMetadata)
  int sub_type = 0;
  unsigned length = 0;  // bytes; for VARCHAR without its length word
  int scale = 0;
  unsigned charset = 0;
  unsigned offset = 0;
  unsigned null_offset = 0;
};

struct Declaration {
  std::string name;  // as the engine stores it, upper case
  std::string entry;
  std::vector<Field> in;
  std::vector<Field> out;
};

// Every UDR function declaration of the script at path, in order; other
// statements are passed over. Throws where the script cannot be read or a
// declaration names a type or character set unknown to the host.
std::vector<Declaration> declarations_of(const std::string& path);

}  // namespace udr_host
