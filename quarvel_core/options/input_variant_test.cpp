// Variant options: the keys, the unit-only `word`, inherited names, and
// which errors a variant and its fields report in one run.
#include "options/input_variant.h"

#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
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
      {"enum E { #[quarvel(word, word = true)] A }", "Duplicate field `word` @ word"},
      // The first `word` stored nothing, so the second is no duplicate.
      {"enum E { #[quarvel(word, word)] A(u8) }", std::string(kNotUnit) + " | " + kNotUnit},
      {"enum E { #[quarvel(skip = false, skip)] A }", "Duplicate field `skip` @ skip"},
      {"enum E { #[quarvel(rename = \"a\", rename = \"b\")] A }", "Duplicate field `rename` @ rename"},
      {"enum E { #[quarvel(allow_unknown_fields)] A }", "Unknown field: `allow_unknown_fields` @ allow_unknown_fields"},
      {"enum E { #[quarvel(default)] A }", "Unknown field: `default` @ default"},
      // Every failing field of a variant is reported ...
      {"enum E { A(#[quarvel(foo)] u8, #[quarvel(bar)] u8) }",
       "Unknown field: `foo` @ foo | Unknown field: `bar` @ bar"},
      {"enum E { A(u8, #[quarvel(bar)] u8) }", "Unknown field: `bar` @ bar"},
      // ... a variant whose own options fail is looked into ...
      {"enum E { #[quarvel(x)] A { #[quarvel(y)] a: u8 } }", "Unknown field: `x` @ x | Unknown field: `y` @ y"},
      // ... and so is every variant.
      {"enum E { #[quarvel(x)] A, B { #[quarvel(y)] a: u8 }, #[quarvel(z)] C }",
       "Unknown field: `x` @ x | Unknown field: `y` @ y | Unknown field: `z` @ z"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
}

}  // namespace
}  // namespace quarvel::options
