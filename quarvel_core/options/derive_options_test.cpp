// The option records of the outer derives: their own keys, their magic
// fields, and what reaches the outer and core options.
#include <gtest/gtest.h>

#include "options/from_attributes.h"
#include "options/from_derive.h"
#include "options/from_field.h"
#include "options/from_type_param.h"
#include "options/from_variant.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

using test_support::Case;

// The attribute names of the option fields a record ended with.
std::string option_fields(const OuterFrom& base) {
  std::string out;
  for (const InputField& f : base.container.data.fields()) {
    if (!out.empty()) out += ',';
    out += f.attribute_name.value_or(std::string(f.ident.name()));
  }
  return out;
}

TEST(DeriveOptionsTest, FromDeriveInput) {
  const Case cases[] = {
      {"#[quarvel(supports(struct_named), supports(enum_any))] struct S {}", "ok"},
      {"#[quarvel(supports(named))] struct S {}", "Unknown literal value `named` @ named"},
      {"#[quarvel(supports = \"any\")] struct S {}", "Unexpected type `string` @ \"any\""},
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(wiht = f)] data: D }",
       "Unknown field: `wiht`. Did you mean `with`? @ wiht"},
      {"struct S { #[quarvel(bogus)] vis: V, #[quarvel(bogus)] generics: G }", "ok"},
      {"enum E { A }", "Unexpected meta-item format `enum variant` @ A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_support::read_options(c.source, FdiOptions::make).summary(), c.expected) << c.source;

  auto r = test_support::read_options(
      "#[quarvel(supports(struct_named), supports(enum_any), forward_attrs)] struct S { level: u8, ident: Ident, "
      "generics: G, vis: Visibility, attrs: Vec<Attribute>, #[quarvel(with = conv)] data: D }",
      FdiOptions::make);
  ASSERT_TRUE(r.options) << r.summary();
  const FdiOptions& o = *r.options;
  ASSERT_TRUE(o.supports);
  EXPECT_TRUE(o.supports->enum_shapes.any);
  EXPECT_FALSE(o.supports->struct_shapes.named);
  EXPECT_TRUE(o.vis && o.generics && o.base.ident && o.base.attrs);
  ASSERT_TRUE(o.data && o.data->with);
  EXPECT_TRUE(o.data->with->node.is_ident("conv"));
  EXPECT_EQ(option_fields(o.base), "level");
}

TEST(DeriveOptionsTest, FromField) {
  auto r = test_support::read_options("struct S { vis: V, ty: T, ident: Option<Ident>, rename: Option<String> }",
                                      FromFieldOptions::make);
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_TRUE(r.options->vis && r.options->ty && r.options->base.ident);
  EXPECT_EQ(option_fields(r.options->base), "rename");
  EXPECT_EQ(test_support::read_options("#[quarvel(supports(any))] struct S {}", FromFieldOptions::make).summary(),
            "Unknown field: `supports` @ supports");
}

TEST(DeriveOptionsTest, FromVariant) {
  const Case cases[] = {
      {"#[quarvel(supports(named, newtype))] struct S {}", "ok"},
      {"#[quarvel(supports(struct_named))] struct S {}", "Unknown literal value `struct_named` @ struct_named"},
      {"#[quarvel(supports(named, foo, bar))] struct S {}",
       "Unknown literal value `foo` @ foo | Unknown literal value `bar` @ bar"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_support::read_options(c.source, FromVariantOptions::make).summary(), c.expected) << c.source;

  auto r = test_support::read_options(
      "#[quarvel(supports(named), supports(unit))] struct S { fields: F, discriminant: Option<Expr>, level: u8 }",
      FromVariantOptions::make);
  ASSERT_TRUE(r.options) << r.summary();
  ASSERT_TRUE(r.options->supports);
  EXPECT_TRUE(r.options->supports->unit);
  EXPECT_FALSE(r.options->supports->named);
  EXPECT_TRUE(r.options->fields && r.options->discriminant);
  EXPECT_EQ(option_fields(r.options->base), "level");
}

TEST(DeriveOptionsTest, FromTypeParam) {
  // The container key `default` and the magic field `default` are
  // unrelated.
  auto r = test_support::read_options(
      "#[quarvel(default)] struct S { bounds: Vec<B>, default: Option<Type>, level: u8 }", FromTypeParamOptions::make);
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_TRUE(r.options->bounds && r.options->default_);
  EXPECT_TRUE(r.options->base.container.default_);
  EXPECT_EQ(option_fields(r.options->base), "level");
}

TEST(DeriveOptionsTest, FromAttributes) {
  const Case cases[] = {
      {"struct S { level: u8 }", "FromAttributes without attributes collects nothing"},
      {"#[quarvel(attributes())] struct S { level: u8 }", "FromAttributes without attributes collects nothing"},
      {"struct S;", "FromAttributes without attributes collects nothing"},
      {"#[quarvel(attributes(opt))] struct S { level: u8 }", "ok"},
      {"struct Wrapper(Inner);", "ok"},
      // Option errors come first; the check runs on a finished record.
      {"struct S { #[quarvel(foo)] level: u8 }", "Unknown field: `foo` @ foo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_support::read_options(c.source, FromAttributesOptions::make).summary(), c.expected) << c.source;

  // With no identifier to give it, a field named `ident` is an option.
  auto r = test_support::read_options("#[quarvel(attributes(opt))] struct S { ident: String, attrs: Vec<Attribute> }",
                                      FromAttributesOptions::make);
  EXPECT_EQ(r.summary(), "field will not be populated because `forward_attrs` is not set on the struct @ attrs");
  auto ok =
      test_support::read_options("#[quarvel(attributes(opt))] struct S { ident: String }", FromAttributesOptions::make);
  ASSERT_TRUE(ok.options) << ok.summary();
  EXPECT_FALSE(ok.options->base.ident);
  EXPECT_EQ(option_fields(ok.options->base), "ident");
}

}  // namespace
}  // namespace quarvel::options
