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

// The shared cases: each element of a list, or in its place its error and
// the text of the token it points at; parse_meta_list gives the same
// elements, or the first error.
TEST(NestedMeta, ParseMetaListSharedCases) {
  for (const auto& row : test_support::read_cases("meta_list.tsv")) {
    test_support::Source src(row["input"]);
    std::string got;
    std::string first_error;
    for (const auto& element : NestedMeta::parse_meta_list_recovering(Cursor(src.tokens))) {
      std::string shown =
          element ? describe(*element) : "error:" + element.error().message + "@" + src.covered(element.error().span);
      if (!element && first_error.empty()) first_error = shown;
      got += (got.empty() ? "" : " ; ") + shown;
    }
    EXPECT_EQ(got.empty() ? "-" : got, row["result"]) << "line " << row.line << ": " << row["input"];
    auto items = NestedMeta::parse_meta_list(Cursor(src.tokens));
    if (first_error.empty()) {
      EXPECT_TRUE(items) << "line " << row.line << ": " << row["input"];
    } else {
      ASSERT_FALSE(items) << "line " << row.line << ": " << row["input"];
      EXPECT_EQ("error:" + items.error().message + "@" + src.covered(items.error().span), first_error);
    }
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
