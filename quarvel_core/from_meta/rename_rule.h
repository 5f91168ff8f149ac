// The rules of `rename_all`: how a field or variant name becomes the key
// that users write in their attributes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "from_meta/imports.h"

namespace quarvel::from_meta {

enum class RenameRule {
  None,  // the default: names are used as written
  LowerCase,
  PascalCase,
  CamelCase,
  SnakeCase,
  ScreamingSnakeCase,
  KebabCase,
};

// The rule named by a rule string ("lowercase", "PascalCase", "camelCase",
// "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case"), matched exactly.
std::optional<RenameRule> rename_rule_from_str(std::string_view text);

// A field name, taken to be written in snake case, under the rule.
std::string apply_to_field(RenameRule rule, std::string_view name);
// A variant name, taken to be written in Pascal case, under the rule.
std::string apply_to_variant(RenameRule rule, std::string_view name);

}  // namespace quarvel::from_meta
