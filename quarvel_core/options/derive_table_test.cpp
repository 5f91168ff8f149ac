// The table of derives against what the derives' references tell a user:
// each outer derive's page lists its magic fields in the row's order, with
// the types the row names.
#include "options/derive_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarvel::options {
namespace {

// `FromTypeParam` → `from_type_param`.
std::string snake_case(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      if (!out.empty()) out += '_';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

// Markdown with its links reduced to their text: `[`a`](b)` → `a`.
std::string without_links(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t close = text[i] == '[' ? text.find("](", i) : std::string::npos;
    const size_t end = close == std::string::npos ? std::string::npos : text.find(')', close);
    if (end == std::string::npos) {
      out += text[i];
      continue;
    }
    out += text.substr(i + 1, close - i - 1);
    i = end;
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(' ');
  const size_t end = s.find_last_not_of(' ');
  return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// "name: type" for each row of the page's table of magic fields.
std::vector<std::string> documented_magic_fields(const std::string& page) {
  std::ifstream in(std::string(QUARVEL_REPO_DIR) + "/quarvel/docs/" + page);
  if (!in) return {"cannot open " + page};
  std::vector<std::string> out;
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    if (line.starts_with("# ")) in_section = line == "# Magic fields";
    if (!in_section || (!line.starts_with("| `") && !line.starts_with("| [`"))) continue;
    std::vector<std::string> cells;
    std::stringstream row(without_links(line.substr(1)));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trimmed(cell));
    if (cells.size() >= 2) out.push_back(cells[0] + ": " + cells[1]);
  }
  return out;
}

TEST(DeriveTable, ReferencesListTheMagicFieldsInOrder) {
  for (const DeriveRow& row : kDerives) {
    if (!row.is_outer()) continue;
    std::vector<std::string> expected;
    for (const MagicField& m : row.magic) {
      std::string entry = "`";
      entry.append(m.name).append("`: ").append(m.accepts);
      expected.push_back(std::move(entry));
    }
    EXPECT_EQ(documented_magic_fields("derive_" + snake_case(row.name) + ".md"), expected) << row.name;
  }
}

}  // namespace
}  // namespace quarvel::options
