// Reads the shared case files of testdata/cases/ (the format is described
// in testdata/cases/README.md). Used by the tests only.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarvel::test_support {

// Turns a tab-separated case table into rows whose cells are looked up by column name. read_cases
// drops blank and `#` lines, takes the first line left as the header, and cuts each later line
// with split before unescape_field decodes its cells. That order matters: an escaped `\t` becomes
// a tab inside its cell instead of starting a new one.
struct CaseRow {
  int line = 0;
  std::map<std::string, std::string> fields;
  const std::string& operator[](const std::string& column) const {
    // A lookup with find never inserts, so a misspelt column throws instead of reading as an empty
    // cell.
    auto it = fields.find(column);
    if (it == fields.end()) throw std::runtime_error("no column " + column);
    return it->second;
  }
};

inline std::string unescape_field(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // At the last character n is '\0', so a trailing backslash matches no escape and is copied as
    // it stands.
    const char n = i + 1 < s.size() ? s[i + 1] : '\0';
    if (s[i] == '\\' && (n == 't' || n == 'n' || n == '\\')) {
      out += n == 't' ? '\t' : n == 'n' ? '\n' : '\\';
      ++i;
    } else if (s[i] == '\\' && n == 'u' && i + 2 < s.size() && s[i + 2] == '{' && s.find('}', i) != std::string::npos) {
      // `\u{HEX}`: the character of that scalar value, in UTF-8.
      const size_t close = s.find('}', i);
      const auto c = static_cast<char32_t>(std::stoul(s.substr(i + 3, close - i - 3), nullptr, 16));
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
      // Stops on the brace; the loop's ++i then steps past it.
      i = close;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  // Running to s.size() inclusive pushes the last field too: "a\t" gives "a" and "", and an empty
  // string one empty field.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// All rows of testdata/cases/<name>; throws when the file is missing or a
// row has the wrong number of fields.
inline std::vector<CaseRow> read_cases(const std::string& name) {
  const std::string path = std::string(QUARVEL_REPO_DIR) + "/testdata/cases/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> columns;
  std::vector<CaseRow> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Must come before the empty check, or a blank CRLF line would count as a row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = split(line, '\t');
    if (columns.empty()) {
      columns = fields;
      continue;
    }
    // Also keeps fields[i] below in bounds; empty trailing cells still need their tabs.
    if (fields.size() != columns.size())
      throw std::runtime_error(path + ":" + std::to_string(number) + ": expected " + std::to_string(columns.size()) +
                               " fields");
    CaseRow row;
    row.line = number;
    for (size_t i = 0; i < columns.size(); ++i) row.fields[columns[i]] = unescape_field(fields[i]);
    rows.push_back(std::move(row));
  }
  // A header alone throws too, so a test looping over the rows cannot pass without running a case.
  if (rows.empty()) throw std::runtime_error(path + ": no cases");
  return rows;
}

}  // namespace quarvel::test_support
