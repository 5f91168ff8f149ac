// The FromMeta derive's own keys and the rules that tie `from_word`,
// `from_none` and `word` variants to the shape of the type.
#include "options/from_meta_options.h"

#include <gtest/gtest.h>

#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

// Runs a source through the whole of `FromMetaOptions::make`, so a row covers attribute reading,
// body reading and validation together. The result gives both the options and an error summary.
auto read(const std::string& source) { return test_support::read_options(source, FromMetaOptions::make); }

using test_support::Case;

TEST(FromMetaOptionsTest, KeysAndRules) {
  const Case cases[] = {
      {"#[quarvel(from_word = f)] struct S { a: u8 }", "ok"},
      {"#[quarvel(from_word = || Ok(S::default()))] struct S { a: u8 }", "ok"},
      {"#[quarvel(from_word = f, from_word = g)] struct S { a: u8 }", "Duplicate field `from_word` @ from_word"},
      {"#[quarvel(from_none = f, from_none = g)] struct S { a: u8 }", "Duplicate field `from_none` @ from_none"},
      {"#[quarvel(from_word = \"f\")] struct S { a: u8 }", "Unexpected type `lit` @ \"f\""},
      {"#[quarvel(from_none)] struct S { a: u8 }", "Unexpected meta-item format `word` @ from_none"},
      {"#[quarvel(from_word = f)] struct S;",
       "`from_word` cannot be used on unit structs because it conflicts with the generated impl @ f"},
      {"#[quarvel(from_word = f)] struct S(u8);",
       "`from_word` cannot be used on newtype structs because the implementation is entirely delegated to the "
       "inner type @ f"},
      // Positional fields other than one: the field list is refused.
      {"#[quarvel(from_word = f)] struct S(u8, u8);", "Multi-field tuples are not supported @ (u8, u8)"},
      {"struct S(#[quarvel(skp)] u8, u8);",
       "Unknown field: `skp`. Did you mean `skip`? @ skp | Multi-field tuples are not supported @ (#[quarvel(skp)] u8, "
       "u8)"},
      {"enum E { A(u8, u8), B(), #[quarvel(skip)] C(u8, u8), D(u8), E { a: u8 } }",
       "Match arms aren't supported for tuple variants yet @ A | "
       "Match arms aren't supported for tuple variants yet @ B"},
      {"#[quarvel(from_none = f)] struct S;", "ok"},
      {"#[quarvel(from_none = f)] struct S(u8);", "ok"},
      {"#[quarvel(from_word = f)] enum E { A, B }", "ok"},
      {"#[quarvel(from_word = f)] enum E { #[quarvel(word)] A, B }",
       "`from_word` cannot be used with an enum that also uses `word` @ f"},
      {"#[quarvel(from_word = f)] enum E { #[quarvel(word = false)] A }",
       "`from_word` cannot be used with an enum that also uses `word` @ f"},
      {"enum E { #[quarvel(word)] A, #[quarvel(word = false)] B, C }",
       "`#[quarvel(word)]` can only be applied to one variant @ word | "
       "`#[quarvel(word)]` can only be applied to one variant @ false"},
      {"#[quarvel(from_word = f)] enum E { #[quarvel(word)] A, #[quarvel(word)] B }",
       "`from_word` cannot be used with an enum that also uses `word` @ f | "
       "`#[quarvel(word)]` can only be applied to one variant @ word | "
       "`#[quarvel(word)]` can only be applied to one variant @ word"},
      // Unknown keys reach the core options after the derive's own.
      {"#[quarvel(from_wrd = f)] struct S { a: u8 }",
       "Unknown field: `from_wrd`. Did you mean `from_word`? @ from_wrd"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.source).summary(), c.expected) << c.source;
}

TEST(FromMetaOptionsTest, EffectiveFromWord) {
  struct WordCase {
    const char* source;
    const char* callable;  // the given from_word's text, or empty
    const char* variant;   // the word variant, or empty
  };
  // These rows must pass validation, since the options are needed afterwards; an enum with both
  // `from_word` and `word` therefore can't appear. `word = false` expects no handler and `word =
  // true` expects `A`, which shows that the value counts here and not just the presence of the
  // key.
  const WordCase cases[] = {
      {"struct S { a: u8 }", "", ""},
      {"#[quarvel(from_word = make)] struct S { a: u8 }", "make", ""},
      {"enum E { A, #[quarvel(word)] B }", "", "B"},
      {"enum E { #[quarvel(word = false)] A }", "", ""},
      {"enum E { #[quarvel(word = true)] A }", "", "A"},
      {"#[quarvel(from_word = make)] enum E { A }", "make", ""},
  };
  for (const WordCase& c : cases) {
    auto r = read(c.source);
    // A fatal assertion, because the lines below dereference `r.options`; it ends the test at the
    // first source that fails to read.
    ASSERT_TRUE(r.options) << c.source << ": " << r.summary();
    // `w` points into `r.options`, so `r` has to stay alive through the checks.
    const EffectiveFromWord w = r.options->effective_from_word();
    // An empty expected string stands for a null pointer, so a row with two empty strings expects
    // `present()` to be false.
    EXPECT_EQ(w.present(), *c.callable != '\0' || *c.variant != '\0') << c.source;
    EXPECT_EQ(w.callable ? syntax::to_text(w.callable->expr()) : "", c.callable) << c.source;
    EXPECT_EQ(w.word_variant ? std::string(w.word_variant->name()) : "", c.variant) << c.source;
  }
}

}  // namespace
}  // namespace quarvel::options
