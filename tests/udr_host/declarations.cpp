// SPDX-License-Identifier: MIT
#include "declarations.hpp"

#include <firebird/Interface.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace udr_host {

namespace {

// std::toupper is defined only for values an unsigned char can hold (and EOF), so a byte above
// 0x7F must not reach it as a negative char.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Character set id and bytes per character, as RDB$CHARACTER_SETS has them.
struct Charset {
  unsigned id;
  // Multiplies the declared length into bytes: VARCHAR(20) in UTF8 takes 4 * 20 = 80.
  unsigned bytes_per_char;
};
// The keys are in capitals because tokens_of upper-cases each word before it is looked up here.
const std::map<std::string, Charset> charsets = {
    {"NONE", {0, 1}},       {"OCTETS", {1, 1}},  {"ASCII", {2, 1}},   {"UTF8", {4, 4}},
    {"ISO8859_2", {22, 1}}, {"DOS852", {45, 1}}, {"WIN1250", {51, 1}}};

// A statement in tokens: words (upper-cased), 'literals' (with their
// quotes, as written) and the marks ( ) , one each.
std::vector<std::string> tokens_of(const std::string& statement) {
  std::vector<std::string> tokens;
  // The loop has no step of its own: each branch must move i past what it took, or the scan would
  // never end.
  for (std::size_t i = 0; i < statement.size();) {
    const unsigned char c = static_cast<unsigned char>(statement[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '\'') {
      // The literal ends at the very next quote, so one with a doubled quote comes out as two
      // tokens: 'a''b' gives 'a' and 'b'.
      const auto end = statement.find('\'', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unterminated literal: " + statement);
      tokens.push_back(statement.substr(i, end - i + 1));
      i = end + 1;
    } else if (std::isalnum(c) || c == '_' || c == '$') {
      std::size_t end = i;
      while (end < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[end])) ||
                                        statement[end] == '_' || statement[end] == '$'))
        ++end;
      tokens.push_back(upper(statement.substr(i, end - i)));
      i = end;
    } else {
      tokens.emplace_back(1, statement[i++]);
    }
  }
  return tokens;
}

using Tokens = std::vector<std::string>;

// A parameter or result type as the engine describes it; the databases of
// the tests have NONE as their default character set.
Field field_of(const std::string& name, const Tokens& type) {
  Field field;
  field.name = upper(name);
  // Builds the exception but leaves the throw to the caller, which keeps each failing branch
  // visibly ending there.
  auto unknown = [&] {
    std::string text;
    for (const auto& token : type) text += token + ' ';
    return std::runtime_error("type unknown to the host: " + text);
  };
  if (type.empty()) throw unknown();
  // VARCHAR(20) is four tokens, and CHARACTER SET WIN1250 makes it seven; any other count is
  // refused. The size is tested before type[1] and type[3] are read.
  if ((type[0] == "VARCHAR" || type[0] == "CHAR") && type.size() >= 4 && type[1] == "(" && type[3] == ")") {
    std::string charset_name = "NONE";
    if (type.size() == 7 && type[4] == "CHARACTER" && type[5] == "SET")
      charset_name = type[6];
    else if (type.size() != 4)
      throw unknown();
    const auto charset = charsets.find(charset_name);
    if (charset == charsets.end())
      throw std::runtime_error("character set unknown to the host: " + charset_name);
    field.type = type[0] == "VARCHAR" ? SQL_VARYING : SQL_TEXT;
    field.charset = charset->second.id;
    field.sub_type = static_cast<int>(charset->second.id);  // the default collation
    // In bytes, and without a VARCHAR's length word, which the message layout adds itself.
    field.length = static_cast<unsigned>(std::stoul(type[2])) * charset->second.bytes_per_char;
  } else if (type[0] == "BLOB") {
    // BLOB SUB_TYPE TEXT|BINARY|n [CHARACTER SET cs]: an ISC_QUAD.
    if (type.size() < 3 || type[1] != "SUB_TYPE" || (type.size() != 3 && type.size() != 6)) throw unknown();
    field.type = SQL_BLOB;
    // A subtype given by number must be a single token. A minus sign is a token of its own, so a
    // negative subtype fails the size test above.
    field.sub_type = type[2] == "TEXT" ? isc_blob_text : type[2] == "BINARY" ? 0 : std::stoi(type[2]);
    if (type.size() == 6) {
      if (type[3] != "CHARACTER" || type[4] != "SET") throw unknown();
      const auto charset = charsets.find(type[5]);
      if (charset == charsets.end())
        throw std::runtime_error("character set unknown to the host: " + type[5]);
      field.charset = charset->second.id;
    }
    // The message carries just the blob's id, whatever the size of its content.
    field.length = sizeof(ISC_QUAD);
  } else if (type.size() == 1 && (type[0] == "INTEGER" || type[0] == "INT")) {
    field.type = SQL_LONG;
    field.length = sizeof(ISC_LONG);
  } else if (type.size() == 1 && type[0] == "SMALLINT") {
    field.type = SQL_SHORT;
    field.length = sizeof(ISC_SHORT);
  } else if (type.size() == 1 && type[0] == "BIGINT") {
    field.type = SQL_INT64;
    field.length = sizeof(ISC_INT64);
  } else {
    throw unknown();
  }
  return field;
}

std::string without_comments(const std::string& script) {
  std::string text;
  for (std::size_t i = 0; i < script.size(); ++i) {
    // compare stops at the end of the string, so a lone last character is tested without reading
    // past it.
    if (script.compare(i, 2, "/*") == 0) {
      i = script.find("*/", i + 2);
      if (i == std::string::npos) break;
      // find stopped at the '*'; this step and the loop's own pass the two closing characters. A
      // comment that is never closed drops the rest of the script.
      ++i;
    } else if (script.compare(i, 2, "--") == 0) {
      i = script.find('\n', i);
      if (i == std::string::npos) break;
    } else if (script[i] == '\'') {  // a literal, comment markers and all
      const auto end = script.find('\'', i + 1);
      text += script.substr(i, end - i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else {
      text += script[i];
    }
  }
  return text;
}

// CREATE [OR ALTER] | ALTER | RECREATE FUNCTION name (parameters) RETURNS
// type EXTERNAL NAME 'module!entry' ENGINE UDR, or nullopt for any other
// statement.
std::optional<Declaration> declaration_of(const Tokens& t) {
  std::size_t i = 0;
  // Moves on only when the word matches, so a failed test leaves i in place for the next
  // alternative.
  auto next_is = [&](const char* word) {
    if (i < t.size() && t[i] == word) {
      ++i;
      return true;
    }
    return false;
  };
  if (next_is("CREATE")) {
    if (next_is("OR") && !next_is("ALTER")) return std::nullopt;
  } else if (!next_is("ALTER") && !next_is("RECREATE")) {
    return std::nullopt;
  }
  if (!next_is("FUNCTION") || i + 1 >= t.size()) return std::nullopt;
  Declaration declaration;
  declaration.name = t[i++];
  if (!next_is("(")) return std::nullopt;
  Tokens parameter;
  auto add_parameter = [&] {
    if (parameter.empty()) return;
    // The first token is the parameter's name, the rest its type. An empty list () never gets
    // here, as the lambda returns on no tokens.
    declaration.in.push_back(field_of(parameter[0], Tokens(parameter.begin() + 1, parameter.end())));
    parameter.clear();
  };
  // Only a comma at depth 1 parts two parameters. In (a VARCHAR(20), b INT) depth goes 1, 2, back
  // to 1 at VARCHAR's bracket, and 0 at the last one, which the loop's ++i then passes so that
  // RETURNS is next.
  for (int depth = 1; depth > 0; ++i) {
    if (i >= t.size()) return std::nullopt;
    if (t[i] == "(") ++depth;
    if (t[i] == ")") --depth;
    if (depth == 0 || (depth == 1 && t[i] == ","))
      add_parameter();
    else
      parameter.push_back(t[i]);
  }
  if (!next_is("RETURNS")) return std::nullopt;
  Tokens result;
  while (i < t.size() && t[i] != "EXTERNAL") result.push_back(t[i++]);
  if (!next_is("EXTERNAL") || !next_is("NAME") || i >= t.size() || t[i].front() != '\'') return std::nullopt;
  const std::string name = t[i++];
  const auto bang = name.find('!');
  if (bang == std::string::npos || !next_is("ENGINE") || !next_is("UDR") || i != t.size())
    return std::nullopt;
  // The token still has its quotes, so the 2 takes off the '!' and the closing one: 'm!cs_out' has
  // 10 characters with the '!' at 2, and 10 - 2 - 2 = 6 leaves cs_out.
  declaration.entry = name.substr(bang + 1, name.size() - bang - 2);
  // The result is described like a parameter, under the function's own name, and is the one field
  // of the output message.
  declaration.out.push_back(field_of(declaration.name, result));
  return declaration;
}

// The script cut at each ';' outside a literal (a message may hold one).
std::vector<std::string> statements_of(const std::string& script) {
  std::vector<std::string> statements(1);
  bool in_literal = false;
  for (const char c : script) {
    // A doubled quote flips the flag twice, so the scan is still inside the literal after it.
    if (c == '\'') in_literal = !in_literal;
    if (c == ';' && !in_literal)
      statements.emplace_back();
    else
      statements.back() += c;
  }
  return statements;
}

// The text of EXECUTE STATEMENT 'text', its quotes undoubled, as the
// declaration scripts run each declaration (only where the function is not
// declared yet); any other statement as it is.
std::string executed_text(const std::string& statement) {
  const std::string keyword = "EXECUTE STATEMENT";
  const auto at = statement.find(keyword);
  if (at == std::string::npos) return statement;
  const auto open = statement.find_first_not_of(" \t\r\n", at + keyword.size());
  // The last quote of the whole statement closes the text, since the quotes within it are doubled
  // and a search forward would stop at the first of those.
  const auto close = statement.rfind('\'');
  if (open == std::string::npos || statement[open] != '\'' || close <= open) return statement;
  std::string text;
  for (auto i = open + 1; i < close; ++i) {
    text += statement[i];
    // Skips the second quote of a pair: ''m!f'' becomes 'm!f'. Reading i + 1 stays in range
    // because i is below close.
    if (statement[i] == '\'' && statement[i + 1] == '\'') ++i;
  }
  return text;
}

}  // namespace

std::vector<Declaration> declarations_of(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::stringstream content;
  content << file.rdbuf();
  std::vector<Declaration> declarations;
  // Comments go first, because an apostrophe or a ';' inside one would mislead the cutting. The
  // cut comes before the unwrapping, which expects one statement with its quotes still doubled.
  for (const std::string& statement : statements_of(without_comments(content.str()))) {
    // Statements of other kinds, and the empty piece after the last ';', give nullopt and are
    // passed over; the declarations keep the script's order.
    if (auto declaration = declaration_of(tokens_of(executed_text(statement))))
      declarations.push_back(std::move(*declaration));
  }
  return declarations;
}

}  // namespace udr_host
