/*
 * Checks meta list parsing by turning results into short strings for a table of shared cases, then
 * by looking at the spans of one nested example. Both tests start from source text held by a
 * helper, which also maps a span back to the text it covers. That lets errors and items be
 * compared with readable text instead of span numbers.
 */
#include "ast/nested_meta.h"

#include <gtest/gtest.h>

#include "syntax/path_to_string.h"
#include "test_support/cases.h"
#include "test_support/source.h"

namespace quarvel::ast {
namespace {

// The kind is tested before `meta()` is called, since that accessor abandons on a literal.
std::string describe(const NestedMeta& item) {
  if (item.is_lit()) return std::string("lit:") + syntax::lit_kind_name(item.lit().kind);
  const syntax::Meta& m = item.meta();
  const char* form = m.kind == syntax::MetaKind::Path   ? "path:"
                     : m.kind == syntax::MetaKind::List ? "list:"
                                                        : "name_value:";
  return form + path_to_string(m.path);
}

// The shared cases: the elements of a list, or the error and the text of
// the token it points at.
TEST(NestedMeta, ParseMetaListSharedCases) {
  for (const auto& row : test_support::read_cases("meta_list.tsv")) {
    test_support::Source src(row["input"]);
    auto items = NestedMeta::parse_meta_list(Cursor(src.tokens));
    std::string got;
    if (!items) {
      got = "error:" + items.error().message + "@" + src.covered(items.error().span);
    } else if (items->empty()) {
      // An empty list is written as `-`, which keeps it apart from a row with no expected text.
      got = "-";
    } else {
      // Items are joined in source order, so `a, b = 1` becomes `path:a ; name_value:b`.
      for (const NestedMeta& item : *items) got += (got.empty() ? "" : " ; ") + describe(item);
    }
    EXPECT_EQ(got, row["result"]) << "line " << row.line << ": " << row["input"];
  }
}

TEST(NestedMeta, KeepsItsTokens) {
  test_support::Source src(R"(a(b, c = 1), "x", d = [1, 2])");
  auto items = NestedMeta::parse_meta_list(Cursor(src.tokens));
  ASSERT_TRUE(items) << items.error().message;
  ASSERT_EQ(items->size(), 3u);
  // An item's span is its first token's; its tokens run to its last.
  EXPECT_EQ(src.covered((*items)[0].span()), "a");
  EXPECT_EQ(src.covered((*items)[0].span_end()), ")");
  // The tokens of a list item are those between its parentheses, here `b, c = 1`, which gives two
  // elements.
  auto inner = NestedMeta::parse_meta_list(cursor_of((*items)[0].meta().tokens));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->size(), 2u) << "a nested list's tokens parse as a list of their own";
  EXPECT_EQ(src.covered((*items)[2].span()), "d");
  EXPECT_EQ(src.covered((*items)[2].span_end()), "]");
}

}  // namespace
}  // namespace quarvel::ast
