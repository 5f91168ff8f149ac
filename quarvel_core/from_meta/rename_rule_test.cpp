/*
 * Checks both renaming functions against a table of cases, and that rule strings with the wrong
 * case, separator or a trailing space are refused.
 */
#include "from_meta/rename_rule.h"

#include <gtest/gtest.h>

#include "test_support/cases.h"

namespace quarvel::from_meta {
namespace {

TEST(RenameRule, SharedCases) {
  for (const auto& row : test_support::read_cases("rename_rule.tsv")) {
    // The table's "none" is mapped here because rename_rule_from_str refuses it; an unknown rule
    // fails the assertion before the dereference.
    std::optional<RenameRule> rule =
        row["rule"] == "none" ? std::optional<RenameRule>(RenameRule::None) : rename_rule_from_str(row["rule"]);
    ASSERT_TRUE(rule) << "line " << row.line;
    const std::string got =
        row["kind"] == "field" ? apply_to_field(*rule, row["input"]) : apply_to_variant(*rule, row["input"]);
    EXPECT_EQ(got, row["output"]) << "line " << row.line;
  }
}

TEST(RenameRule, RuleStringsAreExact) {
  for (const char* s : {"Snake_Case", "snake-case", "none", "", "lowercase "})
    EXPECT_FALSE(rename_rule_from_str(s)) << s;
}

}  // namespace
}  // namespace quarvel::from_meta
