/*
 * Maps the accepted rule strings to rules and rewrites names under a rule. Fields and variants go
 * through separate functions since they start from different spellings: the snake rule returns a
 * field unchanged, the Pascal rule a variant. Longer conversions chain the small helpers, so a
 * variant's kebab form is its snake form with the underscores replaced.
 */
#include "from_meta/rename_rule.h"

#include <algorithm>

#include "base/utf8.h"
#include "from_meta/unicode_upper.h"

namespace quarvel::from_meta {

namespace {

// Case mapping is ASCII only: other bytes, and so every non-ASCII
// character, are left unchanged.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_uppercase(std::string s) {
  for (char& c : s) c = ascii_upper(c);
  return s;
}

std::string lower_first(std::string s) {
  if (!s.empty()) s[0] = ascii_lower(s[0]);
  return s;
}

bool is_uppercase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return in_ranges(unicode_upper::kRanges, c);
}

// Underscores are dropped and only set a flag, so leading, doubled and trailing ones vanish:
// `_foo__bar` gives `FooBar`.
std::string field_pascal(std::string_view name) {
  std::string out;
  bool upper_next = true;
  for (char c : name) {
    if (c == '_') {
      upper_next = true;
    } else if (upper_next) {
      out += ascii_upper(c);
      upper_next = false;
    } else {
      out += c;
    }
  }
  return out;
}

// Each uppercase character after the first starts a word, so acronyms are split: `HTTPServer`
// gives `h_t_t_p_server`.
std::string variant_snake(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const Utf8Char c = decode_utf8(name, i);
    const std::string_view ch = name.substr(i, c.step());
    // The test takes the whole code point, so a non-ASCII capital also gets an underscore, yet
    // keeps its case because ascii_lower leaves its bytes alone.
    if (i > 0 && is_uppercase(c.cp)) out += '_';
    for (char c : ch) out += ascii_lower(c);
    i += ch.size();
  }
  return out;
}

std::string replace_underscores(std::string s) {
  std::replace(s.begin(), s.end(), '_', '-');
  return s;
}

}  // namespace

// RenameRule::None has no string here: "none" gives nullopt like any unknown text.
std::optional<RenameRule> rename_rule_from_str(std::string_view text) {
  if (text == "lowercase") return RenameRule::LowerCase;
  if (text == "PascalCase") return RenameRule::PascalCase;
  if (text == "camelCase") return RenameRule::CamelCase;
  if (text == "snake_case") return RenameRule::SnakeCase;
  if (text == "SCREAMING_SNAKE_CASE") return RenameRule::ScreamingSnakeCase;
  if (text == "kebab-case") return RenameRule::KebabCase;
  return std::nullopt;
}

std::string apply_to_field(RenameRule rule, std::string_view name) {
  switch (rule) {
    case RenameRule::None:
    case RenameRule::LowerCase:
    case RenameRule::SnakeCase: return std::string(name);
    case RenameRule::PascalCase: return field_pascal(name);
    case RenameRule::CamelCase: return lower_first(field_pascal(name));
    case RenameRule::ScreamingSnakeCase: return ascii_uppercase(std::string(name));
    case RenameRule::KebabCase: return replace_underscores(std::string(name));
  }
  return std::string(name);
}

std::string apply_to_variant(RenameRule rule, std::string_view name) {
  switch (rule) {
    case RenameRule::None:
    case RenameRule::PascalCase: return std::string(name);
    case RenameRule::LowerCase: {
      std::string out(name);
      for (char& c : out) c = ascii_lower(c);
      return out;
    }
    case RenameRule::CamelCase: return lower_first(std::string(name));
    case RenameRule::SnakeCase: return variant_snake(name);
    // Splitting must come first, as it finds words by their capitals: `FooBar` becomes `foo_bar`,
    // then `FOO_BAR`.
    case RenameRule::ScreamingSnakeCase: return ascii_uppercase(variant_snake(name));
    case RenameRule::KebabCase: return replace_underscores(variant_snake(name));
  }
  return std::string(name);
}

}  // namespace quarvel::from_meta
