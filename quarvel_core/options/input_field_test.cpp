// Field options: each key with its duplicate rule, the conflicts with
// `flatten` at whichever item comes second, and the settled default.
#include "options/input_field.h"

#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel {
namespace {

auto read(const std::string& source) { return test_support::read_options(source, FromMetaOptions::make); }

using test_support::Case;

// Options written inside #[quarvel(...)] on the field `a: u8`.
TEST(InputFieldTest, KeysAndConflicts) {
  const Case cases[] = {
      {"flatten, rename = \"x\"", "`flatten` and `rename` cannot be used together @ rename = \"x\""},
      {"rename = \"x\", flatten", "`flatten` and `rename` cannot be used together @ flatten"},
      {"flatten, with = f", "`flatten` and `with` cannot be used together @ with = f"},
      {"flatten, skip", "`flatten` and `skip` cannot be used together @ skip"},
      {"flatten, multiple", "`flatten` and `multiple` cannot be used together @ multiple"},
      {"rename = \"x\", with = f, skip, multiple, flatten",
       "`flatten` and `multiple` cannot be used together @ flatten | "
       "`flatten` and `rename` cannot be used together @ flatten | "
       "`flatten` and `with` cannot be used together @ flatten | "
       "`flatten` and `skip` cannot be used together @ flatten"},
      // False values are stored but do not conflict.
      {"skip = false, flatten", "ok"},
      {"multiple = false, flatten", "ok"},
      {"flatten, skip = false, multiple = false", "ok"},
      {"skip = false, skip", "Duplicate field `skip` @ skip"},
      {"multiple, multiple = true", "Duplicate field `multiple` @ multiple = true"},
      {"flatten, flatten", "Duplicate field `flatten` @ flatten"},
      {"rename = \"x\", rename = \"y\"", "Duplicate field `rename` @ rename = \"y\""},
      {"default, default = \"f\"", "Duplicate field `default` @ default = \"f\""},
      {"with = f, with = g", "Duplicate field `with` @ with = g"},
      {"map = f, and_then = g", "Options `and_then` and `map` are mutually exclusive @ and_then = g"},
      {"and_then = f, and_then = g", "Duplicate field `and_then` @ and_then = g"},
      // Values in a form their type does not take.
      {"with = \"f\"", "Unexpected type `lit` @ \"f\""},
      {"with = |m| parse(m)", "ok"},
      {"flatten = true", "Unexpected type `bool` @ true"},
      {"flatten(x)", "Unexpected meta-item format `list` @ flatten(x)"},
      {"multiple = 1", "Unexpected type `int` @ 1"},
      {"rename", "Unexpected meta-item format `word` @ rename"},
      {"allow_unknown_fields", "Unknown field: `allow_unknown_fields` @ allow_unknown_fields"},
  };
  for (const Case& c : cases) {
    const std::string source = std::string("struct S { #[quarvel(") + c.source + ")] a: u8 }";
    EXPECT_EQ(read(source).summary(), c.expected) << source;
  }
}

TEST(InputFieldTest, BadOptionsOnSeveralFieldsAllReported) {
  EXPECT_EQ(read("struct S { #[quarvel(foo)] a: u8, #[quarvel(skip, skip)] b: u8 }").summary(),
            "Unknown field: `foo` @ foo | Duplicate field `skip` @ skip");
}

// The default a field ends up with: its own, else `Inherit` under a
// container default, else the type's own default at `skip` for a skipped
// field.
TEST(InputFieldTest, SettledDefault) {
  using Kind = codegen::DefaultExpression::Kind;
  struct DefaultCase {
    const char* source;
    std::optional<Kind> kind;
    const char* covered;  // where a Trait default points
  };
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
    const Core& core = r.options->base;
    const InputField& field =
        core.data.is_struct() ? core.data.fields().fields.at(0) : core.data.variants().at(0).data.fields.at(0);
    const std::optional<codegen::DefaultExpression> d = field.as_codegen_field().default_expression;
    ASSERT_EQ(d.has_value(), c.kind.has_value()) << c.source;
    if (!d) continue;
    EXPECT_EQ(d->kind, *c.kind) << c.source;
    if (d->kind == Kind::Inherit) {
      EXPECT_EQ(d->ident, &field.ident);
    }
    if (d->kind == Kind::Trait) {
      const ParseError at("", d->span.start, d->span.end);
      EXPECT_EQ(test_support::detail::diagnostic(*r.text, *r.tokens, at).covered, c.covered) << c.source;
    }
  }
}

TEST(InputFieldTest, CodegenRecord) {
  auto r = read(
      "struct S { #[quarvel(rename = \"n\", with = parse, map = f, multiple)] a: Vec<u8>, b: u8, "
      "#[quarvel(flatten)] rest: R, #[quarvel(skip)] s: u8 }");
  ASSERT_TRUE(r.options) << r.summary();
  const auto& fields = r.options->base.data.fields().fields;
  const codegen::Field a = fields[0].as_codegen_field();
  EXPECT_EQ(a.attribute_name, "n");
  EXPECT_EQ(a.as_name(), "n");
  ASSERT_NE(a.with_callable, nullptr);
  EXPECT_EQ(a.with_callable->kind, syntax::ExprKind::Path);
  ASSERT_NE(a.post_transform, nullptr);
  EXPECT_EQ(a.post_transform->transformer.name(), "map");
  EXPECT_TRUE(a.multiple);
  EXPECT_EQ(a.ty, &fields[0].ty);

  const codegen::Field b = fields[1].as_codegen_field();
  EXPECT_EQ(b.attribute_name, "b");
  EXPECT_EQ(b.with_callable, nullptr);  // the default conversion
  EXPECT_EQ(b.post_transform, nullptr);
  EXPECT_FALSE(b.skip || b.multiple || b.flatten);

  const codegen::Field rest = fields[2].as_codegen_field();
  EXPECT_TRUE(rest.flatten);
  EXPECT_FALSE(rest.as_name());
  const codegen::Field s = fields[3].as_codegen_field();
  EXPECT_TRUE(s.skip);
  EXPECT_FALSE(s.as_name());
}

}  // namespace
}  // namespace quarvel
