#include "derive/derive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/abandon.h"
#include "syntax/compile_error.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "test_support/generated_code.h"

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
      {DeriveId::FromVariant, "enum E {}", "Core loop on enums isn't supported", nullptr},
      {DeriveId::FromMetaItem, "fn f() {}", "quarvel::FromMetaItem has been replaced by quarvel::FromMeta", nullptr},
  };
  for (const Case& c : cases) {
    auto input = syntax::lex(c.source);
    ASSERT_TRUE(input) << c.source;
    Expansion e = run(c.derive, *input);
    if (e.abandoned) {
      ASSERT_NE(c.abandon, nullptr) << c.source << ": " << *e.abandoned;
      EXPECT_EQ(*e.abandoned, c.abandon) << c.source;
      EXPECT_TRUE(e.tokens.empty() && e.errors.empty()) << c.source;
      continue;
    }
    ASSERT_NE(c.error, nullptr) << c.source << ": not abandoned";
    ASSERT_EQ(e.errors.size(), 1u) << c.source;
    EXPECT_EQ(e.errors[0].message, c.error) << c.source;
    EXPECT_FALSE(e.tokens.empty()) << c.source;  // the compile error
  }
}

// Option errors come with an impl of the trait for the type, with the
// type's own generics and a body that never runs, so that the macro's uses
// of the trait add no errors of their own; a malformed item, which has no
// type to implement for, and the retired derive get the errors alone.
TEST(Run, OptionErrorsComeWithAStandInImpl) {
  const std::string head = "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)] impl";
  // The outer derives' extraction, naming no attribute.
  const auto extract = [&](const std::string& type) {
    return " " + head + " ::quarvel::extract::ExtractAttributes for " + type +
           " { const ATTRIBUTES: &'static [&'static str] = &[]; }";
  };
  struct Case {
    DeriveId derive;
    const char* source;
    std::string impl;  // what follows the compile errors; empty for none
  };
  const Case cases[] = {
      {DeriveId::FromDeriveInput,
       "#[quarvel(supprts(any))] struct S<'a, T: Clone = u8, const N: usize> where T: Default { a: &'a T }",
       head +
           "<'a, T: Clone, const N: usize> ::quarvel::FromDeriveInput for S<'a, T, N> where T: Default {"
           " fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self>"
           " { loop {} } }" +
           " " + head +
           "<'a, T: Clone, const N: usize> ::quarvel::extract::ExtractAttributes for S<'a, T, N>"
           " where T: Default { const ATTRIBUTES: &'static [&'static str] = &[]; }"},
      {DeriveId::FromField, "struct S { #[quarvel(skp)] a: u8 }",
       head +
           " ::quarvel::FromField for S {"
           " fn from_field(__field: &::quarvel::export::syn::Field) -> ::quarvel::Result<Self> { loop {} } }" +
           extract("S")},
      {DeriveId::FromVariant, "enum E { A }",
       head +
           " ::quarvel::FromVariant for E {"
           " fn from_variant(__variant: &::quarvel::export::syn::Variant) -> ::quarvel::Result<Self>"
           " { loop {} } }" +
           extract("E")},
      {DeriveId::FromTypeParam, "union U { a: u8 }",
       head +
           " ::quarvel::FromTypeParam for U {"
           " fn from_type_param(__type_param: &::quarvel::export::syn::TypeParam) -> ::quarvel::Result<Self>"
           " { loop {} } }" +
           extract("U")},
      {DeriveId::FromAttributes, "struct S { a: u8 }",
       head +
           " ::quarvel::FromAttributes for S {"
           " fn from_attributes(__di: &[::quarvel::export::syn::Attribute]) -> ::quarvel::Result<Self>"
           " { loop {} } }" +
           extract("S")},
      // FromMeta's methods all have defaults.
      {DeriveId::FromMeta, "#[quarvel(defualt)] struct S<T> { a: T }", head + "<T> ::quarvel::FromMeta for S<T> {}"},
      {DeriveId::FromMeta, "struct S { a u8 }", ""},
      {DeriveId::FromMetaItem, "struct S;", ""},
  };
  for (const Case& c : cases) {
    auto input = syntax::lex(c.source);
    ASSERT_TRUE(input) << c.source;
    const Expansion e = run(c.derive, *input);
    ASSERT_FALSE(e.errors.empty()) << c.source;
    const std::string text = print_tokens(e.tokens);
    const size_t at = text.find("#[automatically_derived]");
    EXPECT_EQ(at == std::string::npos ? "" : test_support::spaced(text.substr(at)), test_support::spaced(c.impl))
        << c.source;
    // The errors come first.
    EXPECT_TRUE(text.starts_with(print_tokens(syntax::render_compile_errors(e.errors)))) << c.source;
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
