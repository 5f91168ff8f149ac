// Container options: each key, its duplicate and conflict rules, and what
// the fields and variants inherit from the container.
#include "options/core.h"

#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

// Every test goes through the FromMeta record, whose container items reach Core when the record
// does not know the key. A summary is `ok` or the errors as `message @ source text`, joined by ` |
// ` in the order they were pushed.
auto read(const std::string& source) { return test_support::read_options(source, FromMetaOptions::make); }

using test_support::Case;

// The outcome of a repeated key depends on the setter that Core::apply picks for it: set_once
// rejects the second item, set_last replaces the value, and add_bound accumulates. `map` and
// `and_then` write one shared slot, so either order conflicts, while the same key twice is a plain
// duplicate.
TEST(CoreTest, KeysAndTheirErrors) {
  // The text after `@` shows which token carries the error: the key for a duplicate, a conflict or
  // an unknown key, the value for a literal that cannot be read. In a conflict the later key is
  // named first and is the one pointed at.
  const Case cases[] = {
      {"#[quarvel(default, default = \"f\")] struct S {}", "Duplicate field `default` @ default"},
      // The duplicate is found before the value is read.
      {"#[quarvel(default, default(x))] struct S {}", "Duplicate field `default` @ default"},
      {"#[quarvel(default(x))] struct S {}", "Unexpected meta-item format `list` @ default"},
      {"#[quarvel(map = \"f\", and_then = \"g\")] struct S {}",
       "Options `and_then` and `map` are mutually exclusive @ and_then"},
      {"#[quarvel(and_then = f, map = g)] struct S {}", "Options `map` and `and_then` are mutually exclusive @ map"},
      {"#[quarvel(map = \"f\", map = \"g\")] struct S {}", "Duplicate field `map` @ map"},
      {"#[quarvel(map = 1)] struct S {}", "Unexpected type `int` @ 1"},
      {"#[quarvel(rename_all = \"kebab-case\", rename_all = \"lowercase\")] struct S {}", "ok"},
      {"#[quarvel(rename_all = \"Snake_Case\")] struct S {}", "Unknown literal value `Snake_Case` @ \"Snake_Case\""},
      {"#[quarvel(bound = \"T: Clone\", bound = \"U: Default\")] struct S<T, U> {}", "ok"},
      {"#[quarvel(bound = \"T Clone\")] struct S {}", "Unknown literal value `T Clone` @ \"T Clone\""},
      {"#[quarvel(allow_unknown_fields, allow_unknown_fields = false)] struct S {}",
       "Duplicate field `allow_unknown_fields` @ allow_unknown_fields"},
      {"#[quarvel(allow_unknown_fields = \"yes\")] struct S {}", "Unknown literal value `yes` @ \"yes\""},
      {"#[quarvel(rename = \"x\")] struct S {}", "Unknown field: `rename`. Did you mean `rename_all`? @ rename"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed source tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
}

TEST(CoreTest, StoredValues) {
  auto plain = read("struct S { a: u8 }");
  // A read with errors may leave no options, so this must stop the test before the dereference
  // below.
  ASSERT_TRUE(plain.options);
  // The reference points into `plain`, which has to stay a named local for as long as `core` is
  // used.
  const Core& core = plain.options->base;
  EXPECT_EQ(core.ident.name(), "S");
  EXPECT_FALSE(core.default_);
  EXPECT_FALSE(core.allow_unknown_fields.value_or(false));

  auto set = read("#[quarvel(default = make, and_then = check, allow_unknown_fields)] struct S { a: u8 }");
  ASSERT_TRUE(set.options) << set.summary();
  const Core& c = set.options->base;
  // The `&&` guards the dereference of an empty optional, and the explicit form is established
  // before path() is asked for.
  ASSERT_TRUE(c.default_ && c.default_->is_explicit());
  EXPECT_TRUE(c.default_->path().node.is_ident("make"));
  ASSERT_TRUE(c.post_transform);
  // Both keys fill the same slot, so the stored transformer name is what tells `and_then` from
  // `map`.
  EXPECT_EQ(c.post_transform->transformer.name(), "and_then");
  EXPECT_TRUE(c.post_transform->function.node.is_ident("check"));
  // Comparing the optional itself holds only when a value was stored, since an empty optional is
  // unequal to true. The bare word therefore has to store true.
  EXPECT_EQ(c.allow_unknown_fields, true);

  auto word = read("#[quarvel(default)] struct S {}");
  ASSERT_TRUE(word.options);
  ASSERT_TRUE(word.options->base.default_);
  EXPECT_TRUE(word.options->base.default_->is_trait());
}

// The names fields and variants are matched by, after `rename` and the
// container's rule as it stands once every container attribute is read.
TEST(CoreTest, InheritedNames) {
  // Here `expected` is a matched name, not an error summary. For an enum whose variant has fields
  // it is the variant's name, a dot and the first field's name: under camelCase `A` gives `a` and
  // `my_field` gives `myField`, hence `a.myField`.
  const Case cases[] = {
      {"struct S { my_field: u8 }", "my_field"},
      {"#[quarvel(rename_all = \"kebab-case\")] struct S { my_field: u8 }", "my-field"},
      {"#[quarvel(rename_all = \"kebab-case\", rename_all = \"PascalCase\")] struct S { my_field: u8 }", "MyField"},
      {"#[quarvel(rename_all = \"kebab-case\")] #[quarvel(rename_all = \"camelCase\")] struct S { my_field: u8 }",
       "myField"},
      {"#[quarvel(rename_all = \"SCREAMING_SNAKE_CASE\")] struct S { #[quarvel(rename = \"x\")] my_field: u8 }", "x"},
      {"#[quarvel(rename_all = \"SCREAMING_SNAKE_CASE\")] struct S(u8);", "__UNNAMED"},
      {"struct S(u8);", "__unnamed"},
      {"enum E { ReadAll }", "read_all"},
      {"#[quarvel(rename_all = \"PascalCase\")] enum E { ReadAll }", "ReadAll"},
      {"#[quarvel(rename_all = \"kebab-case\")] enum E { ReadAll }", "read-all"},
      {"enum E { #[quarvel(rename = \"all\")] ReadAll }", "all"},
      // The fields of a variant take the container's field rule.
      {"#[quarvel(rename_all = \"camelCase\")] enum E { A { my_field: u8 } }", "a.myField"},
  };
  for (const Case& c : cases) {
    auto r = read(c.source);
    // Unlike the EXPECT below, a failure here ends the whole test, because the next line
    // dereferences the options.
    ASSERT_TRUE(r.options) << c.source << ": " << r.summary();
    const Core& core = r.options->base;
    std::string name;
    if (core.data.is_struct()) {
      // Each struct row declares exactly one field, so index 0 is the one under test. A field
      // without a name would show as `(none)` in the mismatch.
      name = core.data.fields().fields.at(0).attribute_name.value_or("(none)");
    } else {
      const InputVariant& v = core.data.variants().at(0);
      name = v.attribute_name.value_or("(none)");
      // A unit variant such as `ReadAll` has an empty field list and is compared by its name
      // alone.
      if (!v.data.empty()) name.append(".").append(v.data.fields[0].attribute_name.value_or("(none)"));
    }
    EXPECT_EQ(name, c.expected) << c.source;
  }
}

TEST(CoreTest, EveryFlattenedFieldIsReported) {
  EXPECT_EQ(read("struct S { #[quarvel(flatten)] a: A }").summary(), "ok");
  // The check gathers the flags of `a`, `c` and `d`, and three is not below its limit of two, so
  // each gets an error. The unmarked `b` between them adds none.
  EXPECT_EQ(read("struct S { #[quarvel(flatten)] a: A, b: u8, #[quarvel(flatten)] c: C, #[quarvel(flatten)] d: D }")
                .summary(),
            "`#[quarvel(flatten)]` can only be applied to one field @ flatten | "
            "`#[quarvel(flatten)]` can only be applied to one field @ flatten | "
            "`#[quarvel(flatten)]` can only be applied to one field @ flatten");
  // Each variant's list is counted on its own, so one flattened field in `A` and one in `B` never
  // add up to two.
  EXPECT_EQ(read("enum E { A { #[quarvel(flatten)] a: A }, B { #[quarvel(flatten)] b: B } }").summary(), "ok");
  EXPECT_EQ(read("enum E { A, B { #[quarvel(flatten)] a: A, #[quarvel(flatten)] b: B } }").summary(),
            "`#[quarvel(flatten)]` can only be applied to one field @ flatten | "
            "`#[quarvel(flatten)]` can only be applied to one field @ flatten");
  // The two messages are identical, so a summary could not show their order; the columns can, as
  // the source is a single line.
  auto r = read("struct S { #[quarvel(flatten)] a: A, #[quarvel(flatten)] c: C }");
  // The size is asserted first because both elements are indexed next.
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_LT(r.errors[0].column, r.errors[1].column);
}

// Two fields (or variants) answering to one key: the later one, which
// could never be set, is reported at its `rename`, else at its name,
// naming the earlier one.
TEST(CoreTest, EveryKeyIsAnsweredOnce) {
  // In the `AB` row all three fields answer to `AB` at positions 0, 1 and 2. The stable sort keeps
  // that order and the first holder stays 0, giving the pairs (1, 0) and (2, 0): both errors name
  // `ab`, one at the identifier `aB`, the other at the literal `"AB"`.
  const Case cases[] = {
      {"struct S { #[quarvel(rename = \"x\")] a: Option<u8>, x: Option<u16> }",
       "Key `x` is already used by field `a` @ x"},
      {"struct S { x: u8, #[quarvel(rename = \"x\")] a: u8 }", "Key `x` is already used by field `x` @ \"x\""},
      // Through the container's rule; every later field is reported
      // against the first, in source order.
      {"#[quarvel(rename_all = \"SCREAMING_SNAKE_CASE\")] struct S { ab: u8, aB: u8, #[quarvel(rename = \"AB\")] c: u8 "
       "}",
       "Key `AB` is already used by field `ab` @ aB | Key `AB` is already used by field `ab` @ \"AB\""},
      {"struct S { r#type: u8, #[quarvel(rename = \"type\", multiple)] types: Vec<u8> }",
       "Key `type` is already used by field `r#type` @ \"type\""},
      // Skipped and flattened fields answer to no key.
      {"struct S { #[quarvel(skip)] x: u8, #[quarvel(rename = \"x\")] a: u8, #[quarvel(flatten)] b: B }", "ok"},
      {"struct S { #[quarvel(skip = false)] x: u8, #[quarvel(rename = \"x\")] a: u8 }",
       "Key `x` is already used by field `x` @ \"x\""},
      // Variants, by `rename` and by the default snake_case rule.
      {"enum E { Fast, #[quarvel(rename = \"fast\")] Quick, #[quarvel(skip)] FAST }",
       "Name `fast` is already used by variant `Fast` @ \"fast\""},
      {"#[quarvel(rename_all = \"lowercase\")] enum E { ReadAll, READALL }",
       "Name `readall` is already used by variant `ReadAll` @ READALL"},
      // The fields of one variant, not across variants.
      {"enum E { A { x: u8 }, B { x: u8, #[quarvel(rename = \"x\")] y: u8 } }",
       "Key `x` is already used by field `x` @ \"x\""},
  };
  // The whole summary must match, so a row also fails if another check run by validate_body
  // reports the same clash a second time.
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
  // The outer derives read their option fields alike.
  EXPECT_EQ(test_support::read_outer_options(DeriveId::FromDeriveInput,
                                             "struct S { ident: Ident, #[quarvel(rename = \"b\")] a: u8, b: u8 }")
                .summary(),
            "Key `b` is already used by field `a` @ b");
}

}  // namespace
}  // namespace quarvel::options
