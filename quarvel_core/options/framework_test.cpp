// How helper attributes are found and applied, how a body is walked, and
// how errors are gathered and ordered, seen through the FromMeta derive's
// options (the core options plus `from_word` and `from_none`).
#include "options/framework.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

using test_support::Case;

class FrameworkTest : public ::testing::TestWithParam<Case> {};

// The name CTest shows for a row: the words and numbers of its fixture,
// joined with `_` (`#[quarvel(foo, bar = 1)] struct S;` is
// `quarvel_foo_bar_1_struct_S`), the same in every run.
std::string name_of(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  bool gap = false;
  for (const char ch : info.param.source) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    name += ch;
    gap = false;
  }
  return name;
}

TEST_P(FrameworkTest, ReadsLikeTheMacrosUser) {
  const Case& c = GetParam();
  EXPECT_EQ(test_support::read_options(c.source, FromMetaOptions::make).summary(), c.expected) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameworkTest,
    ::testing::Values(
        // Only the exact path `quarvel` is read.
        Case{"#[other(x)] #[a::quarvel(y)] #[quarvel::x(z)] struct S;", "ok"}, Case{"#[quarvel()] struct S;", "ok"},
        // Several helper attributes act as one.
        Case{"#[quarvel(default)] #[quarvel(default = \"g\")] struct S {}", "Duplicate field `default` @ default"},
        Case{"#[quarvel(default, default = \"f\")] struct S {}", "Duplicate field `default` @ default"},
        // Every item is applied, each error at its item.
        Case{"#[quarvel(foo, bar = 1)] struct S;", "Unknown field: `foo` @ foo | Unknown field: `bar` @ bar"},
        // A list that does not parse stops that attribute only.
        Case{"#[quarvel(a b)] #[quarvel(c)] struct S;", "expected `,` @ b | Unknown field: `c` @ c"},
        // Container errors do not end the chain: the fields are read too,
        // and every error comes back in source order.
        Case{"#[quarvel(foo)] struct S { #[quarvel(bar)] a: u8 }",
             "Unknown field: `foo` @ foo | Unknown field: `bar` @ bar"},
        // A container option that failed is left unset; the fields read on
        // with its default (here no rename rule).
        Case{"#[quarvel(rename_all = \"snake_cse\")] struct S { #[quarvel(rename = 5)] a: u8, #[quarvel(skp)] b: u8 }",
             "Unknown literal value `snake_cse` @ \"snake_cse\" | Unexpected type `int` @ 5 | "
             "Unknown field: `skp`. Did you mean `skip`? @ skp"},
        Case{"struct S { #[quarvel(bar)] a: u8 }", "Unknown field: `bar` @ bar"},
        // Every field's errors in one pass, then the body checks.
        Case{"struct S { #[quarvel(x)] a: u8, #[quarvel(flatten)] b: B, #[quarvel(flatten)] c: C, "
             "#[quarvel(y)] d: u8 }",
             "Unknown field: `x` @ x | Unknown field: `y` @ y | "
             "`#[quarvel(flatten)]` can only be applied to one field @ flatten | "
             "`#[quarvel(flatten)]` can only be applied to one field @ flatten"},
        // A unit struct has no fields, but the body checks still run.
        Case{"#[quarvel(from_word = f)] struct S;",
             "`from_word` cannot be used on unit structs because it conflicts with the generated impl @ f"},
        Case{"union U { a: u8 }", "Unions are not supported"}),
    name_of);

// A literal item and a helper attribute that is no list are the author's
// mistakes: each is an error naming the node as written, at the literal or
// the attribute's path, and the other items and attributes are still read.
TEST(FrameworkTest, UnparsableFormsAreErrors) {
  const Case cases[] = {
      {"#[quarvel(default, \"x\", bogus)] struct S;",
       "Wasn't able to parse: `Lit::Str(\"x\")` @ \"x\" | Unknown field: `bogus` @ bogus"},
      {"#[quarvel] #[quarvel(bogus)] struct S;",
       "Wasn't able to parse: `Meta::Path(quarvel)` @ quarvel | Unknown field: `bogus` @ bogus"},
      {"#[quarvel = \"x\"] struct S;", "Wasn't able to parse: `Meta::NameValue(quarvel = \"x\")` @ quarvel"},
      // On fields and variants too, beside the body checks.
      {"struct S { #[quarvel] a: u8, #[quarvel = 1] b: u8 }",
       "Wasn't able to parse: `Meta::Path(quarvel)` @ quarvel | "
       "Wasn't able to parse: `Meta::NameValue(quarvel = 1)` @ quarvel"},
      {"enum E { #[quarvel] A, B(#[quarvel(\"y\")] u8) }",
       "Wasn't able to parse: `Meta::Path(quarvel)` @ quarvel | Wasn't able to parse: `Lit::Str(\"y\")` @ \"y\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_support::read_options(c.source, FromMetaOptions::make).summary(), c.expected) << c.source;
}

}  // namespace
}  // namespace quarvel::options
