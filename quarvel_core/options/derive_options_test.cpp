// The option records of the outer derives: their own keys, their magic
// fields, and what reaches the outer and core options.
#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "options/outer_derive_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

using test_support::Case;

// For the derives whose row is outer; FromMeta has its own record type and is read through
// FromMetaOptions::make instead.
auto read(DeriveId derive, const std::string& source) { return test_support::read_outer_options(derive, source); }

// The magic fields a record took, by name, in the row's order.
std::string magic_fields(const OuterDeriveOptions& options) {
  std::string out;
  // Walking the row rather than the user's struct makes the result independent of the order in
  // which the fields were declared.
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
  // Reads the struct side of the body, so it suits records built from a struct. Magic fields are
  // expected to be absent from this list, which makes it the counterpart of magic_fields.
  for (const InputField& f : base.container.data.fields()) {
    if (!out.empty()) out += ',';
    // Falls back to the Rust identifier when no attribute name has been settled for the field.
    out += f.attribute_name.value_or(std::string(f.ident.name()));
  }
  return out;
}

TEST(DeriveOptionsTest, FromDeriveInput) {
  // `supports` may be repeated, but takes words in a list, not a string. The misspelt key on
  // `data` is reported because that field is Converted and its attributes are read for `with`;
  // `vis` and `generics` are Copied, so `bogus` on them goes unread. An enum is refused at its
  // first variant.
  const Case cases[] = {
      {"#[quarvel(supports(struct_named), supports(enum_any))] struct S {}", "ok"},
      {"#[quarvel(supports(named))] struct S {}", "Unknown literal value `named` @ named"},
      {"#[quarvel(supports = \"any\")] struct S {}", "Unexpected type `string` @ \"any\""},
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(wiht = f)] data: D }",
       "Unknown field: `wiht`. Did you mean `with`? @ wiht"},
      {"struct S { #[quarvel(bogus)] vis: V, #[quarvel(bogus)] generics: G }", "ok"},
      {"enum E { A }", "Unexpected meta-item format `enum variant` @ A"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(DeriveId::FromDeriveInput, c.source).summary(), c.expected) << c.source;

  // Holds all five magic fields of the row plus `level`, so one record shows how the fields are
  // divided.
  auto r = read(DeriveId::FromDeriveInput,
                "#[quarvel(supports(struct_named), supports(enum_any), forward_attrs)] struct S { level: u8, "
                "ident: Ident, generics: G, vis: Visibility, attrs: Vec<Attribute>, #[quarvel(with = conv)] data: D }");
  ASSERT_TRUE(r.options) << r.summary();
  const OuterDeriveOptions& o = *r.options;
  // `supports` holds one of several types, chosen by the row's SupportsWords; this derive takes
  // the words for a whole input.
  const auto* supports = std::get_if<DeriveInputShapeSet>(&o.supports);
  ASSERT_TRUE(supports);
  EXPECT_TRUE(supports->enum_shapes.any);
  // The second `supports` replaces the first instead of adding to it: `enum_any` is set and
  // `struct_named` is gone.
  EXPECT_FALSE(supports->struct_shapes.named);
  EXPECT_EQ(magic_fields(o), "ident,generics,vis,attrs,data");
  const ForwardedField* data = o.magic_field("data");
  // Tests the pointer before `with`, and stops the test before the next line dereferences both.
  ASSERT_TRUE(data && data->with);
  EXPECT_TRUE(data->with->node.is_ident("conv"));
  // The five magic names have left the option fields, so `level` alone remains.
  EXPECT_EQ(option_fields(o.base), "level");
}

TEST(DeriveOptionsTest, FromField) {
  // Declared as vis, ty, ident to differ from the row's order, which is the order expected below.
  // `rename` is an option key but not a magic name, so it stays an ordinary option field.
  auto r = read(DeriveId::FromField, "struct S { vis: V, ty: T, ident: Option<Ident>, rename: Option<String> }");
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_EQ(magic_fields(*r.options), "ident,ty,vis");
  EXPECT_EQ(option_fields(r.options->base), "rename");
  // This row has no own keys, so `supports` is unknown here, and no valid key is close enough to
  // be suggested.
  EXPECT_EQ(read(DeriveId::FromField, "#[quarvel(supports(any))] struct S {}").summary(),
            "Unknown field: `supports` @ supports");
}

TEST(DeriveOptionsTest, FromVariant) {
  // The words describe one variant's fields and carry no prefix, so `struct_named` is unknown here
  // although FromDeriveInput takes it. Each bad word in a list gets its own error, and the summary
  // joins them with ` | `.
  const Case cases[] = {
      {"#[quarvel(supports(named, newtype))] struct S {}", "ok"},
      {"#[quarvel(supports(struct_named))] struct S {}", "Unknown literal value `struct_named` @ struct_named"},
      {"#[quarvel(supports(named, foo, bar))] struct S {}",
       "Unknown literal value `foo` @ foo | Unknown literal value `bar` @ bar"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(DeriveId::FromVariant, c.source).summary(), c.expected) << c.source;

  auto r =
      read(DeriveId::FromVariant,
           "#[quarvel(supports(named), supports(unit))] struct S { fields: F, discriminant: Option<Expr>, level: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  // The same member holds a DataShape for this derive, where FromDeriveInput stores a
  // DeriveInputShapeSet.
  const auto* supports = std::get_if<DataShape>(&r.options->supports);
  ASSERT_TRUE(supports);
  EXPECT_TRUE(supports->unit);
  // As with FromDeriveInput, the later `supports` wins: `unit` is kept and `named` is dropped.
  EXPECT_FALSE(supports->named);
  // The struct declares `fields` first, but the row lists `discriminant` before it.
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
  // Set by the container key, while the field of the same name was taken as magic above; neither
  // displaces the other.
  EXPECT_TRUE(r.options->base.container.default_);
  EXPECT_EQ(option_fields(r.options->base), "level");
}

TEST(DeriveOptionsTest, FromAttributes) {
  // An empty `attributes()` counts as none, and a struct without fields is refused too. A newtype
  // needs no attribute names, because its row hands the whole input to the inner type. The message
  // has no ` @ ` part, as it points at no place in the source.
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
  // `attrs` is magic for this derive but needs `forward_attrs` to have anything to receive. The
  // single error also shows that `ident` beside it is accepted.
  EXPECT_EQ(r.summary(), "field will not be populated because `forward_attrs` is not set on the struct @ attrs");
  auto ok = read(DeriveId::FromAttributes, "#[quarvel(attributes(opt))] struct S { ident: String }");
  ASSERT_TRUE(ok.options) << ok.summary();
  // An empty list: `ident` is absent from this row's magic fields, though the rows that read a
  // node with an identifier have it.
  EXPECT_EQ(magic_fields(*ok.options), "");
  EXPECT_EQ(option_fields(ok.options->base), "ident");
}

// A misspelt key of our own is compared with the keys valid at its place,
// for that derive: a key of another derive or place is never suggested.
TEST(DeriveOptionsTest, MisspeltKeysGetTheKeysValidThere) {
  // The derive is part of the case because the same misspelling can have a suggestion under one
  // derive and none under another.
  struct KeyCase {
    DeriveId derive;
    const char* source;
    const char* expected;
  };
  // `supprts` is matched for FromDeriveInput, whose row owns `supports`, but not for FromField,
  // whose row has no own keys. `atributes` is matched for FromTypeParam but not for FromMeta,
  // because container_keys adds the outer keys to outer rows alone. On a field, `rename_al` yields
  // `rename` and not the container's `rename_all`.
  const KeyCase cases[] = {
      // The container: the derive's own keys, the outer keys, the core keys.
      {DeriveId::FromDeriveInput, "#[quarvel(supprts(any))] struct S {}",
       "Unknown field: `supprts`. Did you mean `supports`? @ supprts"},
      {DeriveId::FromVariant, "#[quarvel(suports(unit))] struct S {}",
       "Unknown field: `suports`. Did you mean `supports`? @ suports"},
      {DeriveId::FromField, "#[quarvel(supprts(any))] struct S {}", "Unknown field: `supprts` @ supprts"},
      {DeriveId::FromTypeParam, "#[quarvel(atributes(my))] struct S {}",
       "Unknown field: `atributes`. Did you mean `attributes`? @ atributes"},
      {DeriveId::FromAttributes, "#[quarvel(attributes(my), forward_atrs)] struct S {}",
       "Unknown field: `forward_atrs`. Did you mean `forward_attrs`? @ forward_atrs"},
      {DeriveId::FromField, "#[quarvel(defualt)] struct S {}",
       "Unknown field: `defualt`. Did you mean `default`? @ defualt"},
      {DeriveId::FromMeta, "#[quarvel(from_nne = f)] struct S {}",
       "Unknown field: `from_nne`. Did you mean `from_none`? @ from_nne"},
      {DeriveId::FromMeta, "#[quarvel(allow_unknwn_fields)] struct S {}",
       "Unknown field: `allow_unknwn_fields`. Did you mean `allow_unknown_fields`? @ allow_unknwn_fields"},
      {DeriveId::FromMeta, "#[quarvel(atributes(my))] struct S {}", "Unknown field: `atributes` @ atributes"},
      // A field: the field keys.
      {DeriveId::FromField, "struct S { #[quarvel(skp)] a: u8 }", "Unknown field: `skp`. Did you mean `skip`? @ skp"},
      {DeriveId::FromMeta, "struct S { #[quarvel(flaten)] a: u8 }",
       "Unknown field: `flaten`. Did you mean `flatten`? @ flaten"},
      {DeriveId::FromMeta, "struct S { #[quarvel(rename_al = \"x\")] a: u8 }",
       "Unknown field: `rename_al`. Did you mean `rename`? @ rename_al"},
      // A variant: the variant keys; its fields: the field keys.
      {DeriveId::FromMeta, "enum E { #[quarvel(wrd)] A }", "Unknown field: `wrd`. Did you mean `word`? @ wrd"},
      {DeriveId::FromMeta, "enum E { A { #[quarvel(multple)] a: Vec<u8> } }",
       "Unknown field: `multple`. Did you mean `multiple`? @ multple"},
      // A magic field that reads its own attributes: `with`.
      {DeriveId::FromDeriveInput, "struct S { #[quarvel(wth = f)] data: D }",
       "Unknown field: `wth`. Did you mean `with`? @ wth"},
  };
  for (const KeyCase& c : cases) {
    // FromMeta is not an outer derive, so its cases take the other reader; both give a summary in
    // the same form.
    const std::string got = c.derive == DeriveId::FromMeta
                                ? test_support::read_options(c.source, FromMetaOptions::make).summary()
                                : read(c.derive, c.source).summary();
    EXPECT_EQ(got, c.expected) << c.source;
  }
}

}  // namespace
}  // namespace quarvel::options
