#include "derive/derive.h"

#include <gtest/gtest.h>

#include "base/abandon.h"
#include "syntax/lexer.h"

namespace quarvel::derive {
namespace {

TEST(Run, ParsesTheInputBeforeTheDriver) {
  struct Case {
    DeriveId derive;
    const char* source;
    const char* error;    // the parse error reported, or nullptr
    const char* abandon;  // the abandon message, or nullptr
  };
  const Case cases[] = {
      {DeriveId::FromField, "struct S { a u8 }", "expected `:`", nullptr},
      {DeriveId::FromMeta, "fn f() {}", "expected `struct`, `enum` or `union`", nullptr},
      {DeriveId::FromVariant, "enum E {}", nullptr, "Core loop on enums isn't supported"},
      {DeriveId::FromMetaItem, "fn f() {}", "quarvel::FromMetaItem has been replaced by quarvel::FromMeta", nullptr},
  };
  for (const Case& c : cases) {
    auto input = syntax::lex(c.source);
    ASSERT_TRUE(input) << c.source;
    try {
      Expansion e = run(c.derive, *input);
      ASSERT_NE(c.error, nullptr) << c.source << ": not abandoned";
      ASSERT_EQ(e.errors.size(), 1u) << c.source;
      EXPECT_EQ(e.errors[0].message, c.error) << c.source;
      EXPECT_FALSE(e.tokens.empty()) << c.source;  // the compile error
    } catch (const Abandon& a) {
      ASSERT_NE(c.abandon, nullptr) << c.source << ": " << a.message();
      EXPECT_EQ(a.message(), c.abandon) << c.source;
    }
  }
}

}  // namespace
}  // namespace quarvel::derive
