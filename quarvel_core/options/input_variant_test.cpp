// Variant options: the keys, the unit-only `word`, inherited names, and
// which errors a variant and its fields report in one run.
#include "options/input_variant.h"

#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel {
namespace {

auto read(const std::string& source) { return test_support::read_options(source, FromMetaOptions::make); }

using test_support::Case;

constexpr const char* kNotUnit =
    "Unexpected field: `word`. `#[quarvel(word)]` can only be applied to a unit variant @ word";

TEST(InputVariantTest, KeysAndErrors) {
  const Case cases[] = {
      {"enum E { #[quarvel(word)] A }", "ok"},
      {"enum E { #[quarvel(word)] A(u8) }", kNotUnit},
      {"enum E { #[quarvel(word)] A() }", kNotUnit},
      {"enum E { #[quarvel(word)] A { x: u8 } }", kNotUnit},
      {"enum E { #[quarvel(word)] A {} }", kNotUnit},
      {"enum E { #[quarvel(word, word = true)] A }", "Duplicate field `word` @ word = true"},
      // The first `word` stored nothing, so the second is no duplicate.
      {"enum E { #[quarvel(word, word)] A(u8) }", std::string(kNotUnit) + " | " + kNotUnit},
      {"enum E { #[quarvel(skip = false, skip)] A }", "Duplicate field `skip` @ skip"},
      {"enum E { #[quarvel(rename = \"a\", rename = \"b\")] A }", "Duplicate field `rename` @ rename = \"b\""},
      {"enum E { #[quarvel(allow_unknown_fields)] A }", "Unknown field: `allow_unknown_fields` @ allow_unknown_fields"},
      {"enum E { #[quarvel(default)] A }", "Unknown field: `default` @ default"},
      // Only the first failing field of a variant is reported ...
      {"enum E { A(#[quarvel(foo)] u8, #[quarvel(bar)] u8) }", "Unknown field: `foo` @ foo"},
      {"enum E { A(u8, #[quarvel(bar)] u8) }", "Unknown field: `bar` @ bar"},
      // ... and a variant whose own options fail is not looked into ...
      {"enum E { #[quarvel(x)] A { #[quarvel(y)] a: u8 } }", "Unknown field: `x` @ x"},
      // ... but every variant is.
      {"enum E { #[quarvel(x)] A, B { #[quarvel(y)] a: u8 }, #[quarvel(z)] C }",
       "Unknown field: `x` @ x | Unknown field: `y` @ y | Unknown field: `z` @ z"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
}

TEST(InputVariantTest, CodegenRecord) {
  auto r = read(
      "#[quarvel(allow_unknown_fields, default)] enum Mode { #[quarvel(skip)] Off, "
      "#[quarvel(word, rename = \"on\")] On, Custom { level: u8, #[quarvel(rename = \"n\")] name: String }, "
      "Pair(u8) }");
  ASSERT_TRUE(r.options) << r.summary();
  const Core& core = r.options->base;
  std::vector<codegen::Variant> variants;
  for (const InputVariant& v : core.data.variants()) variants.push_back(v.as_codegen_variant(core.ident));
  ASSERT_EQ(variants.size(), 4u);
  EXPECT_EQ(variants[0].as_name(), "off");
  EXPECT_TRUE(variants[0].skip);
  EXPECT_EQ(variants[1].as_name(), "on");
  EXPECT_FALSE(variants[1].skip);
  ASSERT_TRUE(core.data.variants()[1].word);
  EXPECT_TRUE(core.data.variants()[1].word->value());
  EXPECT_EQ(variants[2].as_name(), "custom");
  EXPECT_EQ(variants[2].variant_name->name(), "Custom");
  EXPECT_EQ(variants[2].enum_name, &core.ident);
  EXPECT_TRUE(variants[2].allow_unknown_fields);
  EXPECT_TRUE(variants[2].field_list.is_struct());
  ASSERT_EQ(variants[2].field_list.len(), 2u);
  EXPECT_EQ(variants[2].field_list.fields[0].attribute_name, "level");
  EXPECT_EQ(variants[2].field_list.fields[1].attribute_name, "n");
  // The container default reaches the fields of every variant.
  ASSERT_TRUE(variants[2].field_list.fields[0].default_expression);
  EXPECT_EQ(variants[2].field_list.fields[0].default_expression->kind, codegen::DefaultExpression::Kind::Inherit);
  EXPECT_TRUE(variants[3].field_list.is_newtype());
  EXPECT_TRUE(variants[0].field_list.is_unit());
}

}  // namespace
}  // namespace quarvel
