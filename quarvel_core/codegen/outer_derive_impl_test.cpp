// The impls of the five outer derives, through the driver: the struct
// literal each builds (magic fields in their fixed order, whatever the
// declaration order), the newtype shortcuts, the shape checks, the header's
// bounds, the spans that carry the user's type errors, and the inputs
// refused.
#include "codegen/outer_derive_impl.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/generated_code.h"
#include "test_support/read_options.h"

namespace quarvel::codegen {
namespace {

using derive::DeriveId;
using test_support::normal;

struct ImplCase {
  DeriveId derive;
  const char* input;
  const char* expected;
};

std::string expand(DeriveId derive, const std::string& input) { return test_support::expansion_text(derive, input); }

// What the impl writes after its error check and before the braces that
// close the function and the impl: the default, the struct literal, the
// post-transform.
std::string after_check(DeriveId derive, const std::string& input) {
  const std::string text = test_support::spaced(expand(derive, input));
  const std::string check = test_support::spaced("__errors.finish()?;") + " ";
  const std::string close = " } }";
  const size_t at = text.rfind(check);
  if (at == std::string::npos || text.size() < at + check.size() + close.size()) return "no error check: " + text;
  return text.substr(at + check.size(), text.size() - at - check.size() - close.size());
}

const char* const kExpect = "expect(\"Uninitialized fields without defaults were already checked\")";

TEST(OuterDeriveImpl, StructLiteralsTakeTheMagicFieldsInOrder) {
  const std::string level = std::string("level: level.1.") + kExpect;
  const std::string fwd = "attrs: attrs.expect(\"Errors were already checked\"),";
  struct Case {
    DeriveId derive;
    const char* input;
    std::string expected;
  };
  const Case cases[] = {
      {DeriveId::FromDeriveInput,
       "#[quarvel(forward_attrs)] struct S { data: D, level: u8, attrs: A, vis: V, generics: G, ident: I }",
       "::quarvel::export::Ok(S { ident: __di.ident.clone(),"
       " generics: generics.expect(\"Errors were already checked\"), vis: __di.vis.clone(), " +
           fwd + " data: data.expect(\"Errors were already checked\"), " + level + " })"},
      // The default built from the identifier fills the fields not given.
      {DeriveId::FromDeriveInput, "#[quarvel(from_ident)] struct S { level: u8 }",
       "let __default: Self = ::quarvel::export::From::from(__di.ident.clone());"
       "::quarvel::export::Ok(S { level: if let Some(__val) = level.1 { __val } else { __default.level } })"},
      {DeriveId::FromDeriveInput, "#[quarvel(map = fix)] struct S {}", "::quarvel::export::Ok(S {}).map(fix)"},
      {DeriveId::FromField, "#[quarvel(forward_attrs)] struct S { vis: V, ty: T, ident: I, attrs: A, level: u8 }",
       "::quarvel::export::Ok(Self { ident: __field.ident.clone(), ty: __field.ty.clone(),"
       " vis: __field.vis.clone(), " +
           fwd + level + " })"},
      {DeriveId::FromField, "#[quarvel(from_ident)] struct S {}",
       "let __default: Self = ::quarvel::export::From::from(__field.ident.clone());"
       "::quarvel::export::Ok(Self {})"},
      {DeriveId::FromVariant,
       "#[quarvel(forward_attrs)] struct S { fields: F, attrs: A, discriminant: D, ident: I, level: u8 }",
       "::quarvel::export::Ok(Self { ident: __variant.ident.clone(),"
       " discriminant: __variant.discriminant.as_ref().map(|(_, expr)| expr.clone()), " +
           fwd + " fields: fields.expect(\"Errors were already checked\"), " + level + " })"},
      // The container key `default` beside the magic field `default`.
      {DeriveId::FromTypeParam,
       "#[quarvel(forward_attrs, default)] struct S { attrs: A, default: D, bounds: B, ident: I, level: u8 }",
       "let __default: Self = ::quarvel::export::Default::default();"
       "::quarvel::export::Ok(Self { ident: __type_param.ident.clone(),"
       " bounds: __type_param.bounds.clone().into_iter().collect::<Vec<_>>(),"
       " default: ::quarvel::export::type_param_default(__type_param), " +
           fwd + " level: if let Some(__val) = level.1 { __val } else { __default.level } })"},
      // No identifier here: `ident` is an option field, and `from_ident`
      // gives the type's own default.
      {DeriveId::FromAttributes,
       "#[quarvel(attributes(my), forward_attrs, from_ident)] struct S { attrs: A, ident: u8 }",
       "let __default: Self = ::quarvel::export::Default::default();"
       "::quarvel::export::Ok(S { " +
           fwd + " ident: if let Some(__val) = ident.1 { __val } else { __default.ident } })"},
  };
  for (const Case& c : cases) EXPECT_EQ(after_check(c.derive, c.input), test_support::spaced(c.expected)) << c.input;
}

// The nested conversions run before the error check, whatever the options
// gave, so that their errors are reported with the options' errors.
TEST(OuterDeriveImpl, NestedConversionsJoinTheOptionsErrors) {
  auto r = test_support::read_outer_options(DeriveId::FromDeriveInput,
                                            "struct S { generics: G, #[quarvel(with = my::conv)] data: D, level: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  TokenBuffer out;
  OuterDeriveImpl::from_options(*r.options).to_tokens(out);
  const std::string text = test_support::spaced(syntax::print_tokens(out));
  const std::string nested = test_support::spaced(
      "let generics = __errors.handle(::quarvel::FromGenerics::from_generics(&__di.generics));"
      "let data = __errors.handle(my::conv(&__di.data));"
      "__errors.finish()?;");
  // After the missing-field checks, right before the error check.
  const size_t at = text.find(nested);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_LT(text.find("missing_field"), at) << text;
}

constexpr const char* kHead = "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)] ";

TEST(OuterDeriveImpl, WholeImpls) {
  const ImplCase cases[] = {
      // Newtypes hand the whole input to the inner type; the
      // post-transform still applies.
      {DeriveId::FromDeriveInput, "#[quarvel(and_then = check)] struct N(Inner);",
       "impl ::quarvel::FromDeriveInput for N {"
       " fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self> {"
       " ::quarvel::export::Ok(N(::quarvel::FromDeriveInput::from_derive_input(__di)?)).and_then(check) } }"},
      {DeriveId::FromAttributes, "struct W(Inner);",
       "impl ::quarvel::FromAttributes for W {"
       " fn from_attributes(__di: &[::quarvel::export::syn::Attribute]) -> ::quarvel::Result<Self> {"
       " ::quarvel::export::Ok(W(::quarvel::FromAttributes::from_attributes(__di)?)) } }"},
      // No attributes read: no walk at all.
      {DeriveId::FromField, "struct S { ident: Option<Ident> }",
       "impl ::quarvel::FromField for S {"
       " fn from_field(__field: &::quarvel::export::syn::Field) -> ::quarvel::Result<Self> {"
       " let mut __errors = ::quarvel::Error::accumulator(); __errors.finish()?;"
       " ::quarvel::export::Ok(Self { ident: __field.ident.clone(), }) } }"},
      // The later `supports` wins; the check is gathered with the other
      // errors, before the error check.
      {DeriveId::FromVariant, "#[quarvel(supports(unit), supports(newtype, named))] struct S {}",
       "impl ::quarvel::FromVariant for S {"
       " fn from_variant(__variant: &::quarvel::export::syn::Variant) -> ::quarvel::Result<Self> {"
       " let mut __errors = ::quarvel::Error::accumulator();"
       " __errors.handle(::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named,"
       " ::quarvel::util::Shape::Newtype]).check(&__variant.fields));"
       " __errors.finish()?; ::quarvel::export::Ok(Self {}) } }"},
      {DeriveId::FromDeriveInput, "#[quarvel(supports(any, struct_named))] struct S;",
       "impl ::quarvel::FromDeriveInput for S {"
       " fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self> {"
       " let mut __errors = ::quarvel::Error::accumulator();"
       " #[allow(unused_variables)]"
       " fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> { "
       "::quarvel::export::Ok(()) }"
       " __errors.handle(__validate_body(&__di.data));"
       " __errors.finish()?; ::quarvel::export::Ok(S {}) } }"},
      {DeriveId::FromTypeParam, "struct S {}",
       "impl ::quarvel::FromTypeParam for S {"
       " fn from_type_param(__type_param: &::quarvel::export::syn::TypeParam) -> ::quarvel::Result<Self> {"
       " let mut __errors = ::quarvel::Error::accumulator(); __errors.finish()?; ::quarvel::export::Ok(Self {}) } }"},
  };
  for (const ImplCase& c : cases)
    EXPECT_EQ(expand(c.derive, c.input), normal(kHead + std::string(c.expected))) << c.input;
}

// The later `supports` of `FromDeriveInput` is the one checked.
TEST(OuterDeriveImpl, LaterSupportsReplacesEarlier) {
  const std::string text =
      expand(DeriveId::FromDeriveInput, "#[quarvel(supports(struct_named), supports(enum_unit))] struct S {}");
  EXPECT_NE(text.find(normal("let struct_check = ::quarvel::util::ShapeSet::new(vec![]);"
                             "let enum_check = ::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Unit]);")),
            std::string::npos)
      << text;
}

// The option fields' type parameters are bounded by FromMeta, whatever the
// trait; magic fields take no part.
TEST(OuterDeriveImpl, HeaderBoundsTheOptionFieldsParameters) {
  const ImplCase cases[] = {
      {DeriveId::FromDeriveInput, "struct Receiver<T> { ident: Ident, a: T }",
       "impl<T: ::quarvel::FromMeta> ::quarvel::FromDeriveInput for Receiver<T>"},
      {DeriveId::FromTypeParam, "struct P<T, U: Clone> where U: Default { bounds: U, a: Vec<T> }",
       "impl<T: ::quarvel::FromMeta, U: Clone> ::quarvel::FromTypeParam for P<T, U> where U: Default"},
  };
  for (const ImplCase& c : cases) {
    const std::string text = expand(c.derive, c.input);
    const std::string expected = normal(kHead + std::string(c.expected));
    EXPECT_EQ(text.substr(0, expected.size()), expected) << c.input;
  }
}

// Input the derives refuse, through the driver.
TEST(OuterDeriveImpl, RefusedInputs) {
  const char* const variant = "Unexpected meta-item format `enum variant`";
  struct Case {
    DeriveId derive;
    const char* input;
    std::string expected;
  };
  const Case cases[] = {
      // An enum as the target: one error per variant, and no impl.
      {DeriveId::FromDeriveInput, "enum E { A, B(u8) }", std::string(variant) + " @ A | " + variant + " @ B"},
      {DeriveId::FromField, "enum E { A { x: u8 } }", std::string(variant) + " @ A"},
      {DeriveId::FromVariant, "enum E { A }", std::string(variant) + " @ A"},
      {DeriveId::FromTypeParam, "enum E { A }", std::string(variant) + " @ A"},
      {DeriveId::FromAttributes, "#[quarvel(attributes(my))] enum E { A }", std::string(variant) + " @ A"},
      // An enum without variants has none to refuse: it is refused at its
      // name, with the errors of its options.
      {DeriveId::FromDeriveInput, "enum E {}", "Core loop on enums isn't supported @ E"},
      {DeriveId::FromField, "#[quarvel(bogus)] enum E {}",
       "Unknown field: `bogus` @ bogus | Core loop on enums isn't supported @ E"},
      {DeriveId::FromVariant, "#[quarvel(forward_attrs)] enum E {}", "Core loop on enums isn't supported @ E"},
      {DeriveId::FromTypeParam, "enum E {}", "Core loop on enums isn't supported @ E"},
      {DeriveId::FromAttributes, "#[quarvel(attributes(my))] enum E {}", "Core loop on enums isn't supported @ E"},
      {DeriveId::FromAttributes, "enum E {}", "Core loop on enums isn't supported @ E"},
      // It still needs `attributes` with FromAttributes, at the call site.
      {DeriveId::FromAttributes, "struct S { level: u8 }", "FromAttributes without attributes collects nothing"},
      {DeriveId::FromDeriveInput, "union U { a: u8 }", "Unions are not supported"},
      // Positional fields have no names to build the value with: at the
      // field list.
      {DeriveId::FromDeriveInput, "struct P(u8, u8);", "Multi-field tuples are not supported @ (u8, u8)"},
      {DeriveId::FromAttributes, "#[quarvel(attributes(my))] struct E();", "Multi-field tuples are not supported @ ()"},
      {DeriveId::FromField, "struct N(u8);", "Tuple structs are not supported @ (u8)"},
      {DeriveId::FromVariant, "struct P(u8, u8);", "Tuple structs are not supported @ (u8, u8)"},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.derive, c.input), c.expected) << c.input;
}

// A magic field's entry is written at the user's field, so that a field of
// the wrong type is reported there; `with` functions keep their own span.
TEST(OuterDeriveImpl, MagicFieldsOwnTheirTypeErrors) {
  const test_support::SpanCase cases[] = {
      {"struct S { ident: u8 }", "clone", 0, "ident"},
      {"struct S { generics: u8 }", "from_generics", 0, "generics"},
      {"struct S { vis: u8 }", "clone", 0, "vis"},
      {"struct S { data: u8 }", "try_from", 0, "data"},
      {"struct S { #[quarvel(with = my::conv)] data: u8 }", "conv", 0, "conv"},
      // The local that holds a nested conversion's value is the field's
      // identifier.
      {"struct S { data: u8 }", "data", 0, "data"},
      {"#[quarvel(forward_attrs)] struct S { attrs: u8 }", "expect", 0, "attrs"},
      // The conversion from the identifier, at the key that asks for it.
      {"#[quarvel(from_ident)] struct S { a: u8 }", "From : : from", 0, "from_ident"},
      {"#[quarvel(from_ident)] struct S { a: u8 }", "__di . ident", 0, "from_ident"},
      // The parameter is shown there too (it resolves at the call site).
      {"struct S { ident: u8 }", "__di", 1, "ident"},
      {"struct S { ident: u8 }", "__di", 0, "call site"},
  };
  for (const test_support::SpanCase& c : cases) {
    auto r = test_support::read_outer_options(DeriveId::FromDeriveInput, c.input);
    ASSERT_TRUE(r.options) << r.summary();
    TokenBuffer out;
    OuterDeriveImpl::from_options(*r.options).to_tokens(out);
    EXPECT_EQ(test_support::span_text(*r.text, *r.tokens, out, c.token, c.nth), c.span)
        << c.input << " token " << c.token;
  }
}

}  // namespace
}  // namespace quarvel::codegen
