#include "derive/derive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/abandon.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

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

// `$crate`, which a `macro_rules!` expansion hands on as one identifier, is
// read like any path segment wherever an option names a path or a type.
// Each `$crate` of the output carries the span of one of the input's: the
// bridge cannot make the identifier anew and puts that token back.
TEST(Run, DollarCrateIsReadLikeAnyPathAndKeepsItsToken) {
  struct Case {
    DeriveId derive;
    const char* source;
    std::vector<const char*> written;  // pieces of the printed output
  };
  const Case cases[] = {
      {DeriveId::FromMeta,
       "#[quarvel(and_then = $crate::check)] struct S { a: $crate::Count, #[quarvel(default = $crate::make)] b: u8, "
       "#[quarvel(skip)] c: $crate::Marker, #[quarvel(with = $crate::parse)] d: u8 }",
       {"Option<$crate::Count>", "$crate::make()", "Option<$crate::Marker>", "($crate::parse)",
        ".and_then($crate::check)"}},
      {DeriveId::FromMeta,
       "#[quarvel(default = $crate::preset)] struct S<T: $crate::Bound> where T: $crate::Bound { a: T }",
       {"$crate::preset()", "T: $crate::Bound"}},
      {DeriveId::FromMeta,
       "enum M { A, B { n: $crate::Count, #[quarvel(skip)] m: $crate::Marker } }",
       {"Option<$crate::Count>", "Option<$crate::Marker>"}},
      {DeriveId::FromField,
       "#[quarvel(attributes(my))] struct F { ident: Option<syn::Ident>, #[quarvel(default = $crate::make)] w: "
       "$crate::Count }",
       {"$crate::make()", "Option<$crate::Count>"}},
      {DeriveId::FromDeriveInput,
       "#[quarvel(attributes(my))] struct R { ident: syn::Ident, #[quarvel(skip)] m: $crate::Marker }",
       {"Option<$crate::Marker>"}},
  };
  for (const Case& c : cases) {
    auto input = syntax::lex(c.source);
    ASSERT_TRUE(input) << c.source;
    std::vector<uint32_t> crates;
    for (const Token& t : input->tokens())
      if (t.kind == TokenKind::Ident && input->text_of(t) == "$crate") crates.push_back(t.span_id().value());
    const Expansion e = run(c.derive, *input);
    EXPECT_TRUE(e.errors.empty()) << c.source << ": " << e.errors.front().message;
    for (const Token& t : e.tokens.tokens()) {
      if (t.kind != TokenKind::Ident || e.tokens.text_of(t) != "$crate") continue;
      const bool from_input = !t.span_id().is_call_site() && std::ranges::count(crates, t.span_id().location().value());
      EXPECT_TRUE(from_input) << c.source << ": a `$crate` spanned elsewhere";
    }
    const std::string printed = syntax::print_tokens(e.tokens);
    for (const char* piece : c.written) EXPECT_NE(printed.find(piece), std::string::npos) << piece << " in " << printed;
  }
}

}  // namespace
}  // namespace quarvel::derive
