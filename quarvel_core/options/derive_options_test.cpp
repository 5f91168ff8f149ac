// The option records of the outer derives: their own keys, their magic
// fields, and what reaches the outer and core options.
#include <gtest/gtest.h>

#include "options/outer_derive_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

using test_support::Case;

auto read(DeriveId derive, const std::string& source) { return test_support::read_outer_options(derive, source); }

// The magic fields a record took, by name, in the row's order.
std::string magic_fields(const OuterDeriveOptions& options) {
  std::string out;
  for (const MagicField& m : options.row->magic) {
    if (!options.magic_field(m.name)) continue;
    if (!out.empty()) out += ',';
    out += m.name;
  }
  return out;
}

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
       "Unknown field: `wiht`. Did you mean `with`? @ wiht = f"},
      {"struct S { #[quarvel(bogus)] vis: V, #[quarvel(bogus)] generics: G }", "ok"},
      {"enum E { A }", "Unexpected meta-item format `enum variant` @ A"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(DeriveId::FromDeriveInput, c.source).summary(), c.expected) << c.source;

  auto r = read(DeriveId::FromDeriveInput,
                "#[quarvel(supports(struct_named), supports(enum_any), forward_attrs)] struct S { level: u8, "
                "ident: Ident, generics: G, vis: Visibility, attrs: Vec<Attribute>, #[quarvel(with = conv)] data: D }");
  ASSERT_TRUE(r.options) << r.summary();
  const OuterDeriveOptions& o = *r.options;
  const auto* supports = std::get_if<DeriveInputShapeSet>(&o.supports);
  ASSERT_TRUE(supports);
  EXPECT_TRUE(supports->enum_shapes.any);
  EXPECT_FALSE(supports->struct_shapes.named);
  EXPECT_EQ(magic_fields(o), "ident,generics,vis,attrs,data");
  const ForwardedField* data = o.magic_field("data");
  ASSERT_TRUE(data && data->with);
  EXPECT_TRUE(data->with->node.is_ident("conv"));
  EXPECT_EQ(option_fields(o.base), "level");
}

TEST(DeriveOptionsTest, FromField) {
  auto r = read(DeriveId::FromField, "struct S { vis: V, ty: T, ident: Option<Ident>, rename: Option<String> }");
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_EQ(magic_fields(*r.options), "ident,ty,vis");
  EXPECT_EQ(option_fields(r.options->base), "rename");
  EXPECT_EQ(read(DeriveId::FromField, "#[quarvel(supports(any))] struct S {}").summary(),
            "Unknown field: `supports` @ supports(any)");
}

TEST(DeriveOptionsTest, FromVariant) {
  const Case cases[] = {
      {"#[quarvel(supports(named, newtype))] struct S {}", "ok"},
      {"#[quarvel(supports(struct_named))] struct S {}",
       "Unknown literal value `struct_named` @ supports(struct_named)"},
      {"#[quarvel(supports(named, foo, bar))] struct S {}",
       "Unknown literal value `foo` @ supports(named, foo, bar) | Unknown literal value `bar` @ supports(named, foo, "
       "bar)"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(DeriveId::FromVariant, c.source).summary(), c.expected) << c.source;

  auto r =
      read(DeriveId::FromVariant,
           "#[quarvel(supports(named), supports(unit))] struct S { fields: F, discriminant: Option<Expr>, level: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  const auto* supports = std::get_if<DataShape>(&r.options->supports);
  ASSERT_TRUE(supports);
  EXPECT_TRUE(supports->unit);
  EXPECT_FALSE(supports->named);
  EXPECT_EQ(magic_fields(*r.options), "discriminant,fields");
  EXPECT_EQ(option_fields(r.options->base), "level");
}

TEST(DeriveOptionsTest, FromTypeParam) {
  // The container key `default` and the magic field `default` are
  // unrelated.
  auto r = read(DeriveId::FromTypeParam,
                "#[quarvel(default)] struct S { bounds: Vec<B>, default: Option<Type>, level: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_EQ(magic_fields(*r.options), "bounds,default");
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
  for (const Case& c : cases) EXPECT_EQ(read(DeriveId::FromAttributes, c.source).summary(), c.expected) << c.source;

  // With no identifier to give it, a field named `ident` is an option.
  auto r =
      read(DeriveId::FromAttributes, "#[quarvel(attributes(opt))] struct S { ident: String, attrs: Vec<Attribute> }");
  EXPECT_EQ(r.summary(), "field will not be populated because `forward_attrs` is not set on the struct @ attrs");
  auto ok = read(DeriveId::FromAttributes, "#[quarvel(attributes(opt))] struct S { ident: String }");
  ASSERT_TRUE(ok.options) << ok.summary();
  EXPECT_EQ(magic_fields(*ok.options), "");
  EXPECT_EQ(option_fields(ok.options->base), "ident");
}

}  // namespace
}  // namespace quarvel::options
