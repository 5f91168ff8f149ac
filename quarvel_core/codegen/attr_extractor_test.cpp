// The attribute walk of the outer derives: its forms (no loop; parse only;
// forward all, some or none; a forwarded field with and without `with`),
// written around stand-ins for the fields' declarations and loop.
#include "codegen/attr_extractor.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/outer_derive_impl.h"
#include "codegen/quote.h"
#include "test_support/generated_code.h"
#include "test_support/read_options.h"

namespace quarvel::codegen {
namespace {

// The walk over the options of a `FromField` struct, with `DECLS;` for the
// fields' declarations and `LOOP;` for their reading loop.
void walk_into(TokenBuffer& out, const options::OuterDeriveOptions& options) {
  const ForwardAttrs forwarding = ForwardAttrs::from_options(options);
  TokenBuffer attrs, declarations, loop;
  quote(attrs, "&__field.attrs");
  quote(declarations, "DECLS;");
  quote(loop, "LOOP;");
  extractor(out, AttributeWalk{options.base.attributes, forwarding, attrs, declarations, loop});
}

auto read(const std::string& source) { return test_support::read_outer_options(options::DeriveId::FromField, source); }

std::string walk(const std::string& source) {
  auto r = read(source);
  if (!r.options) return "options: " + r.summary();
  TokenBuffer out;
  walk_into(out, *r.options);
  return print_tokens(out);
}

// The arm of the parsed attributes named `names`.
std::string parse_arm(const std::string& names) {
  return names +
         " => { match ::quarvel::util::parse_attribute_to_meta_list(__attr) {"
         " ::quarvel::export::Ok(__data) => {"
         " let __items = &::quarvel::export::NestedMeta::parse_meta_list_into(__data.tokens, &mut __errors);"
         " if __items.is_empty() { continue; } LOOP; }"
         " ::quarvel::export::Err(__err) => { __errors.push(__err); } } }";
}

std::string loop(const std::string& arms) {
  return "for __attr in &__field.attrs {"
         " match ::quarvel::util::path_to_string(__attr.path()).as_str() { " +
         arms + " } }";
}

const std::string kForwardDecl =
    "let mut __fwd_attrs: ::quarvel::export::Vec<::quarvel::export::syn::Attribute> = vec![];"
    "let mut attrs: ::quarvel::export::Option<_> = None;";
const std::string kPopulate = "attrs = ::quarvel::export::Some(__fwd_attrs);";

TEST(Extractor, WritesTheWalkItNeeds) {
  const test_support::Case cases[] = {
      // Nothing to read, nothing to forward: no loop.
      {"struct S { a: u8 }", "DECLS;"},
      // `forward_attrs` without an `attrs` field forwards nothing.
      {"#[quarvel(forward_attrs)] struct S { a: u8 }", "DECLS;"},
      // An empty filter: the field is declared and gets the empty list.
      {"#[quarvel(forward_attrs())] struct S { attrs: Vec<Attribute> }", "DECLS;" + kForwardDecl + kPopulate},
      // Parse only: every other attribute is skipped.
      {"#[quarvel(attributes(my_attr))] struct S {}", "DECLS;" + loop(parse_arm("\"my_attr\"") + " _ => continue")},
      {"#[quarvel(attributes(my_attr), forward_attrs)] struct S { a: u8 }",
       "DECLS;" + loop(parse_arm("\"my_attr\"") + " _ => continue")},
      // Names as path_to_string gives them, joined in one pattern.
      {"#[quarvel(attributes(a, b::c, r#type))] struct S {}",
       "DECLS;" + loop(parse_arm("\"a\" | \"b::c\" | \"type\"") + " _ => continue")},
      // Forward all but the parsed ones, whose arm comes first.
      {"#[quarvel(attributes(my_attr), forward_attrs)] struct S { attrs: Vec<Attribute> }",
       "DECLS;" + kForwardDecl + loop(parse_arm("\"my_attr\"") + " _ => __fwd_attrs.push(__attr.clone())") + kPopulate},
      // Forward only the listed ones.
      {"#[quarvel(attributes(my_attr), forward_attrs(doc, my_attr))] struct S { attrs: Vec<Attribute> }",
       "DECLS;" + kForwardDecl +
           loop(parse_arm("\"my_attr\"") +
                " \"doc\" | \"my_attr\" => __fwd_attrs.push(__attr.clone()), _ => continue,") +
           kPopulate},
      // Forward without parsing.
      {"#[quarvel(forward_attrs(allow))] struct S { attrs: Vec<Attribute> }",
       "DECLS;" + kForwardDecl + loop("\"allow\" => __fwd_attrs.push(__attr.clone()), _ => continue,") + kPopulate},
      // A later `forward_attrs` replaces an earlier one.
      {"#[quarvel(forward_attrs(allow, doc), forward_attrs(cfg))] struct S { attrs: Vec<Attribute> }",
       "DECLS;" + kForwardDecl + loop("\"cfg\" => __fwd_attrs.push(__attr.clone()), _ => continue,") + kPopulate},
      // `with` converts the list; its failure is gathered with the others.
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(with = my::conv)] attrs: Vec<Attribute> }",
       "DECLS;" + kForwardDecl + loop("_ => __fwd_attrs.push(__attr.clone())") +
           "attrs = __errors.handle(my::conv(__fwd_attrs));"},
  };
  for (const test_support::Case& c : cases) EXPECT_EQ(walk(c.source), test_support::normal(c.expected)) << c.source;
}

TEST(Extractor, WithFunctionOwnsItsCall) {
  const std::string source = "#[quarvel(forward_attrs)] struct S { #[quarvel(with = my::conv)] attrs: Vec<A> }";
  auto r = read(source);
  ASSERT_TRUE(r.options) << r.summary();
  TokenBuffer out;
  walk_into(out, *r.options);
  EXPECT_EQ(test_support::span_text(*r.text, *r.tokens, out, "handle (", 0), "my");
  EXPECT_EQ(test_support::span_text(*r.text, *r.tokens, out, "conv", 0), "conv");
  EXPECT_EQ(test_support::span_text(*r.text, *r.tokens, out, "__fwd_attrs", 2), "my");
}

// `FromAttributes` walks its parameter, which is the list itself.
TEST(Extractor, FromAttributesWalksTheSlice) {
  auto r =
      test_support::read_outer_options(options::DeriveId::FromAttributes, "#[quarvel(attributes(my))] struct S {}");
  ASSERT_TRUE(r.options) << r.summary();
  TokenBuffer out;
  OuterDeriveImpl::from_options(*r.options).extractor(out);
  const std::string text = print_tokens(out);
  const std::string head = test_support::normal("for __attr in __di");
  EXPECT_EQ(text.substr(0, head.size()), head);
}

}  // namespace
}  // namespace quarvel::codegen
