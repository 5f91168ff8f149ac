// The code-generation records made from the option records: fields with
// their settled defaults, variants, the container default and what the
// outer derives forward.
#include <gtest/gtest.h>

#include "codegen/attrs_field.h"
#include "codegen/default_code.h"
#include "codegen/field.h"
#include "codegen/variant.h"
#include "options/from_meta_options.h"
#include "options/outer_derive_options.h"
#include "test_support/read_options.h"

namespace quarvel::codegen {
namespace {

// The result owns the text, tokens and options together. The records made below point into those
// options, so each test keeps the result in a local while it uses them.
auto read(const std::string& source) { return test_support::read_options(source, options::FromMetaOptions::make); }

auto read_outer(const std::string& source) {
  return test_support::read_outer_options(options::DeriveId::FromDeriveInput, source);
}

// The default a field ends up with: its own, else `Inherit` under a
// container default, else the type's own default at `skip` for a skipped
// field.
TEST(FieldRecordTest, SettledDefault) {
  using Kind = DefaultCode::Kind;
  // An empty `kind` means the field must end up with no default at all. `covered` is compared for
  // `Trait` defaults only.
  struct DefaultCase {
    const char* source;
    std::optional<Kind> kind;
    const char* covered;  // where a Trait default points
  };
  // `skip = false` counts as not skipped and settles nothing. A container's `default = make` still
  // reaches the field as `Inherit`, not `Explicit`, while a field's own default wins over the
  // container's. With both `default` and `skip` on a field, the span is that of `default`.
  const DefaultCase cases[] = {
      {"struct S { a: u8 }", std::nullopt, ""},
      {"struct S { #[quarvel(skip)] a: u8 }", Kind::Trait, "skip"},
      {"struct S { #[quarvel(skip = true)] a: u8 }", Kind::Trait, "true"},
      {"struct S { #[quarvel(skip = false)] a: u8 }", std::nullopt, ""},
      {"#[quarvel(default)] struct S { #[quarvel(skip)] a: u8 }", Kind::Inherit, ""},
      {"#[quarvel(default = make)] struct S { a: u8 }", Kind::Inherit, ""},
      {"#[quarvel(default)] struct S { #[quarvel(default = \"f\")] a: u8 }", Kind::Explicit, ""},
      {"struct S { #[quarvel(default, skip)] a: u8 }", Kind::Trait, "default"},
      {"#[quarvel(default)] enum E { A { a: u8 } }", Kind::Inherit, ""},
  };
  for (const DefaultCase& c : cases) {
    auto r = read(c.source);
    ASSERT_TRUE(r.options) << c.source << ": " << r.summary();
    const options::Core& core = r.options->base;
    // Each source declares a single field, so index 0 is the one under test; for the enum it sits
    // in the first variant.
    const options::InputField& field =
        core.data.is_struct() ? core.data.fields().fields.at(0) : core.data.variants().at(0).data.fields.at(0);
    const std::optional<DefaultCode> d = Field::from_options(field).default_expression;
    // A mismatch must end the test here, because the lines below dereference both optionals.
    ASSERT_EQ(d.has_value(), c.kind.has_value()) << c.source;
    if (!d) continue;
    EXPECT_EQ(d->kind, *c.kind) << c.source;
    if (d->kind == Kind::Inherit) {
      // Compared by address: an inherited default refers to the ident inside the option record
      // rather than to an equal copy.
      EXPECT_EQ(d->ident, &field.ident);
    }
    if (d->kind == Kind::Trait) {
      // The error has no message and serves only to carry the span to the helper, which gives back
      // the source text under it: `skip` for the bare word, `true` for `skip = true`.
      const ParseError at("", d->span);
      EXPECT_EQ(test_support::detail::diagnostic(*r.text, *r.tokens, at).covered, c.covered) << c.source;
    }
  }
}

TEST(FieldRecordTest, FromOptions) {
  auto r = read(
      "struct S { #[quarvel(rename = \"n\", alias = \"old\", with = parse, map = f, multiple, alias = \"o\")] a: "
      "Vec<u8>, b: u8, "
      "#[quarvel(flatten)] rest: R, #[quarvel(skip)] s: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  const auto& fields = r.options->base.data.fields().fields;
  const Field a = Field::from_options(fields[0]);
  EXPECT_EQ(a.attribute_name, "n");
  EXPECT_TRUE(a.answers());
  EXPECT_EQ(a.aliases, (std::vector<std::string_view>{"old", "o"}));
  ASSERT_NE(a.with_callable, nullptr);
  EXPECT_EQ(a.with_callable->kind, syntax::ExprKind::Path);
  ASSERT_TRUE(a.post_transform);
  EXPECT_EQ(a.post_transform->transformer->name(), "map");
  EXPECT_TRUE(a.multiple);
  EXPECT_EQ(a.ty, &fields[0].ty);

  const Field b = Field::from_options(fields[1]);
  EXPECT_EQ(b.attribute_name, "b");
  EXPECT_EQ(b.with_callable, nullptr);  // the default conversion
  EXPECT_FALSE(b.post_transform);
  EXPECT_FALSE(b.skip || b.multiple || b.flatten);

  const Field rest = Field::from_options(fields[2]);
  EXPECT_TRUE(rest.flatten);
  EXPECT_FALSE(rest.answers());
  const Field s = Field::from_options(fields[3]);
  EXPECT_TRUE(s.skip);
  EXPECT_FALSE(s.answers());
}

TEST(VariantRecordTest, FromOptions) {
  auto r = read(
      "#[quarvel(allow_unknown_fields, default)] enum Mode { #[quarvel(skip)] Off, "
      "#[quarvel(word, rename = \"on\")] On, Custom { level: u8, #[quarvel(rename = \"n\")] name: String }, "
      "Pair(u8) }");
  ASSERT_TRUE(r.options) << r.summary();
  const options::Core& core = r.options->base;
  std::vector<Variant> variants;
  for (const options::InputVariant& v : core.data.variants()) variants.push_back(Variant::from_options(v, core.ident));
  ASSERT_EQ(variants.size(), 4u);
  EXPECT_EQ(variants[0].attribute_name, "off");
  EXPECT_TRUE(variants[0].skip);
  EXPECT_EQ(variants[1].attribute_name, "on");
  EXPECT_FALSE(variants[1].skip);
  ASSERT_TRUE(core.data.variants()[1].word);
  EXPECT_TRUE(core.data.variants()[1].word->value());
  EXPECT_EQ(variants[2].attribute_name, "custom");
  EXPECT_EQ(variants[2].variant_name->name(), "Custom");
  EXPECT_EQ(variants[2].enum_name, &core.ident);
  EXPECT_TRUE(variants[2].allow_unknown_fields);
  EXPECT_TRUE(variants[2].field_list.is_struct());
  ASSERT_EQ(variants[2].field_list.len(), 2u);
  EXPECT_EQ(variants[2].field_list.fields[0].attribute_name, "level");
  EXPECT_EQ(variants[2].field_list.fields[1].attribute_name, "n");
  // The container default reaches the fields of every variant.
  ASSERT_TRUE(variants[2].field_list.fields[0].default_expression);
  EXPECT_EQ(variants[2].field_list.fields[0].default_expression->kind, DefaultCode::Kind::Inherit);
  EXPECT_TRUE(variants[3].field_list.is_newtype());
  EXPECT_TRUE(variants[0].field_list.is_unit());
}

TEST(ContainerRecordTest, Default) {
  using Kind = DefaultCode::Kind;
  auto plain = read("struct S { a: u8 }");
  ASSERT_TRUE(plain.options);
  // Without a `default` option the container has no default expression, rather than one of some
  // neutral kind.
  EXPECT_FALSE(DefaultCode::for_container(plain.options->base));

  auto set = read("#[quarvel(default = make)] struct S { a: u8 }");
  ASSERT_TRUE(set.options) << set.summary();
  const std::optional<DefaultCode> explicit_default = DefaultCode::for_container(set.options->base);
  ASSERT_TRUE(explicit_default);
  EXPECT_EQ(explicit_default->kind, Kind::Explicit);
  EXPECT_TRUE(explicit_default->path->is_ident("make"));

  // The bare word selects the type's own default, whereas `default = make` above is kept as an
  // explicit path.
  auto word = read("#[quarvel(default)] struct S {}");
  ASSERT_TRUE(word.options);
  const std::optional<DefaultCode> trait_default = DefaultCode::for_container(word.options->base);
  ASSERT_TRUE(trait_default);
  EXPECT_EQ(trait_default->kind, Kind::Trait);
}

// `from_ident` gives the container the type's own default, and every option
// field inherits it; `attrs` receives what `forward_attrs` selects.
TEST(OuterRecordTest, DefaultsAndForwarding) {
  auto r = read_outer(
      "#[quarvel(forward_attrs(doc), from_ident)] "
      "struct S { ident: Ident, attrs: Vec<Attribute>, other: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  const options::OuterDeriveOptions& o = *r.options;
  // `ident` and `attrs` are not among the ordinary fields, so index 0 is `other` although it is
  // declared third.
  const Field other = Field::from_options(o.base.container.data.fields().fields[0]);
  EXPECT_EQ(other.attribute_name, "other");
  ASSERT_TRUE(other.default_expression);
  EXPECT_EQ(other.default_expression->kind, DefaultCode::Kind::Inherit);
  const std::optional<DefaultCode> container = DefaultCode::for_container(o.base.container);
  ASSERT_TRUE(container);
  EXPECT_EQ(container->kind, DefaultCode::Kind::Trait);

  const ForwardAttrs fwd = ForwardAttrs::from_options(o);
  // Both members point into `o`: the filter at the value inside its optional, the field at the
  // record that `magic_field` finds.
  EXPECT_EQ(fwd.filter, &*o.base.forward_attrs);
  EXPECT_EQ(fwd.field, o.magic_field("attrs"));
  EXPECT_NE(fwd.field, nullptr);
  EXPECT_TRUE(fwd.will_forward_any());
}

TEST(OuterRecordTest, ForwardsAnything) {
  // Forwarding needs a filter that can select something and an `attrs` field to receive it. The
  // empty list `forward_attrs()` fails the first condition and `struct S {}` the second.
  const std::pair<const char*, bool> cases[] = {
      {"#[quarvel(forward_attrs)] struct S { attrs: Vec<Attribute> }", true},
      {"#[quarvel(forward_attrs())] struct S { attrs: Vec<Attribute> }", false},
      {"#[quarvel(forward_attrs(doc))] struct S { attrs: Vec<Attribute> }", true},
      {"#[quarvel(forward_attrs)] struct S {}", false},
  };
  for (const auto& [source, forwards] : cases) {
    auto r = read_outer(source);
    ASSERT_TRUE(r.options) << source << ": " << r.summary();
    EXPECT_EQ(ForwardAttrs::from_options(*r.options).will_forward_any(), forwards) << source;
  }
}

}  // namespace
}  // namespace quarvel::codegen
