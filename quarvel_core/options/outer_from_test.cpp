// Options of the outer derives: `attributes`, `forward_attrs`,
// `from_ident`, and the `ident` and `attrs` fields taken from the node (read
// through `FromField`, which has no keys of its own).
#include "options/outer_from.h"

#include <gtest/gtest.h>

#include "options/outer_derive_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

auto read(const std::string& source) { return test_support::read_outer_options(DeriveId::FromField, source); }

using test_support::Case;

TEST(OuterFromTest, KeysAndErrors) {
  const Case cases[] = {
      {"#[quarvel(forward_attrs(allow, doc), forward_attrs(cfg))] struct S {}", "ok"},
      {"#[quarvel(attributes(a), attributes(b::c))] struct S {}", "ok"},
      {"#[quarvel(attributes(a, \"b\"))] struct S {}", "Unexpected type `non-word` @ \"b\""},
      {"#[quarvel(attributes)] struct S {}", "Unexpected meta-item format `word` @ attributes"},
      {"#[quarvel(forward_attrs = \"x\")] struct S {}", "Unexpected type `string` @ \"x\""},
      // `from_ident` fills the container default: a later `default` is a
      // duplicate, an earlier one is replaced.
      {"#[quarvel(from_ident, default)] struct S {}", "Duplicate field `default` @ default"},
      {"#[quarvel(default, from_ident)] struct S {}", "ok"},
      {"#[quarvel(from_ident(x))] struct S {}", "Unexpected meta-item format `list` @ from_ident"},
      {"#[quarvel(from_ident = 1)] struct S {}", "Unexpected type `int` @ 1"},
      // `= false` leaves the option off, so `default` after it is no
      // duplicate.
      {"#[quarvel(from_ident = false, default)] struct S {}", "ok"},
      {"#[quarvel(from_ident = true, default)] struct S {}", "Duplicate field `default` @ default"},
      // Unknown keys reach the core options.
      {"#[quarvel(supports(any))] struct S {}", "Unknown field: `supports` @ supports"},
      {"struct S { attrs: Vec<Attribute> }",
       "field will not be populated because `forward_attrs` is not set on the struct @ attrs"},
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(wiht = f)] attrs: Vec<Attribute> }",
       "Unknown field: `wiht`. Did you mean `with`? @ wiht"},
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(with = f, with = g)] attrs: Vec<Attribute> }",
       "Duplicate field `with` @ with"},
      {"#[quarvel(forward_attrs)] struct S { #[quarvel(zzz)] attrs: Vec<Attribute> }", "Unknown field: `zzz` @ zzz"},
      // The `ident` field's options are not read.
      {"struct S { #[quarvel(rename = \"x\", bogus)] ident: Ident }", "ok"},
      // Struct bodies only.
      {"enum E { A, B(u8) }",
       "Unexpected meta-item format `enum variant` @ A | Unexpected meta-item format `enum variant` @ B"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
}

TEST(OuterFromTest, StoredValues) {
  auto r = read(
      "#[quarvel(attributes(my_attr, a::b), forward_attrs(doc), from_ident)] "
      "struct S { ident: Ident, #[quarvel(with = \"conv\")] attrs: Vec<Attribute>, other: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  const OuterFrom& o = r.options->base;
  EXPECT_EQ(o.attributes.to_strings(), (std::vector<std::string>{"my_attr", "a::b"}));
  ASSERT_TRUE(o.forward_attrs);
  EXPECT_EQ(o.forward_attrs->kind(), ForwardAttrsFilter::Kind::Only);
  EXPECT_EQ(o.forward_attrs->paths().to_strings(), (std::vector<std::string>{"doc"}));
  EXPECT_TRUE(o.from_ident);
  const ForwardedField* ident = r.options->magic_field("ident");
  ASSERT_TRUE(ident);
  EXPECT_EQ(ident->ident.name(), "ident");
  const ForwardedField* attrs = r.options->forwarded_field();
  ASSERT_TRUE(attrs);
  ASSERT_TRUE(attrs->with);
  EXPECT_TRUE(attrs->with->node.is_ident("conv"));
  // Only `other` is an option field, and it takes the default of
  // `from_ident`.
  ASSERT_EQ(o.container.data.fields().len(), 1u);
  const InputField& other = o.container.data.fields().fields[0];
  EXPECT_EQ(other.attribute_name, "other");
  ASSERT_TRUE(other.default_);
  EXPECT_TRUE(other.default_->is_inherit());
  ASSERT_TRUE(o.container.default_);
  EXPECT_TRUE(o.container.default_->is_trait());
}

TEST(OuterFromTest, ForwardingFilter) {
  struct FilterCase {
    const char* options;
    bool all;
    bool empty;
  };
  const FilterCase cases[] = {
      {"forward_attrs", true, false},
      {"forward_attrs()", false, true},
      {"forward_attrs(doc)", false, false},
  };
  for (const FilterCase& c : cases) {
    auto r = read(std::string("#[quarvel(") + c.options + ")] struct S { attrs: Vec<Attribute> }");
    ASSERT_TRUE(r.options && r.options->base.forward_attrs) << c.options << ": " << r.summary();
    EXPECT_EQ(r.options->base.forward_attrs->is_all(), c.all) << c.options;
    EXPECT_EQ(r.options->base.forward_attrs->is_empty(), c.empty) << c.options;
  }
}

// A newtype's positional field is an option field, never `ident` or
// `attrs`; other tuple structs have no names to build the value by.
TEST(OuterFromTest, PositionalFieldsAreOptions) {
  auto r = test_support::read_outer_options(DeriveId::FromDeriveInput, "struct S(Ident);");
  ASSERT_TRUE(r.options) << r.summary();
  EXPECT_FALSE(r.options->magic_field("ident"));
  EXPECT_FALSE(r.options->forwarded_field());
  EXPECT_EQ(r.options->base.container.data.fields().len(), 1u);
  // The field's own errors come first.
  EXPECT_EQ(read("struct S(#[quarvel(bogus)] Ident, Vec<Attribute>);").summary(),
            "Unknown field: `bogus` @ bogus | "
            "Tuple structs are not supported @ (#[quarvel(bogus)] Ident, Vec<Attribute>)");
}

}  // namespace
}  // namespace quarvel::options
