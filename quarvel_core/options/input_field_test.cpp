// Field options: each key with its duplicate rule, the conflicts with
// `flatten` at whichever item comes second, and the settled default.
#include "options/input_field.h"

#include <gtest/gtest.h>

#include "options/from_meta_options.h"
#include "test_support/read_options.h"

namespace quarvel::options {
namespace {

// Goes through the container's `make`, so the field is read as part of a struct and its errors
// come back in the container's summary.
auto read(const std::string& source) { return test_support::read_options(source, FromMetaOptions::make); }

using test_support::Case;

// Options written inside #[quarvel(...)] on the field `a: u8`.
TEST(InputFieldTest, KeysAndConflicts) {
  // The text after ` @ ` is where the error sits, which tells the two orders apart: `flatten,
  // rename` points at `rename`, and `rename, flatten` points at `flatten`. The row with four
  // clashes lists them in the order `apply_flatten` checks them, so `multiple` comes before
  // `rename` although it is written later.
  const Case cases[] = {
      {"flatten, rename = \"x\"", "`flatten` and `rename` cannot be used together @ rename"},
      {"rename = \"x\", flatten", "`flatten` and `rename` cannot be used together @ flatten"},
      {"flatten, with = f", "`flatten` and `with` cannot be used together @ with"},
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
      {"multiple, multiple = true", "Duplicate field `multiple` @ multiple"},
      {"flatten, flatten", "Duplicate field `flatten` @ flatten"},
      {"rename = \"x\", rename = \"y\"", "Duplicate field `rename` @ rename"},
      {"default, default = \"f\"", "Duplicate field `default` @ default"},
      {"with = f, with = g", "Duplicate field `with` @ with"},
      {"map = f, and_then = g", "Options `and_then` and `map` are mutually exclusive @ and_then"},
      {"and_then = f, and_then = g", "Duplicate field `and_then` @ and_then"},
      // Values in a form their type does not take.
      {"with = \"f\"", "Unexpected type `lit` @ \"f\""},
      {"with = |m| parse(m)", "ok"},
      {"flatten = true", "Unexpected type `bool` @ true"},
      {"flatten(x)", "Unexpected meta-item format `list` @ flatten"},
      {"multiple = 1", "Unexpected type `int` @ 1"},
      {"rename", "Unexpected meta-item format `word` @ rename"},
      {"allow_unknown_fields", "Unknown field: `allow_unknown_fields` @ allow_unknown_fields"},
  };
  for (const Case& c : cases) {
    // `flatten, skip` becomes `struct S { #[quarvel(flatten, skip)] a: u8 }`; the container has no
    // options of its own that could add errors.
    const std::string source = std::string("struct S { #[quarvel(") + c.source + ")] a: u8 }";
    EXPECT_EQ(read(source).summary(), c.expected) << source;
  }
}

// A failure in one field must not stop the reading of the next: `foo` on `a` and the second `skip`
// on `b` both appear, in field order.
TEST(InputFieldTest, BadOptionsOnSeveralFieldsAllReported) {
  EXPECT_EQ(read("struct S { #[quarvel(foo)] a: u8, #[quarvel(skip, skip)] b: u8 }").summary(),
            "Unknown field: `foo` @ foo | Duplicate field `skip` @ skip");
}

// Neither the fields of a struct nor the errors of one derive are capped
// (the README's "no limit" and "no cap"): 10,000 of each are all read, each
// error at its own field's key.
TEST(InputFieldTest, NoLimitOnFieldsOrErrors) {
  constexpr int kCount = 10000;
  auto fields = [](std::string_view key) {
    std::string source = "struct S { ";
    for (int i = 0; i < kCount; ++i) {
      const std::string n = std::to_string(i);
      source += "#[quarvel(" + std::string(key) + n + (key == "rename = \"k" ? "\"" : "") + ")] f" + n + ": u8, ";
    }
    return source + "}";
  };
  auto renamed = read(fields("rename = \"k"));
  ASSERT_TRUE(renamed.options) << renamed.summary().substr(0, 200);
  const auto& read_fields = renamed.options->base.data.fields().fields;
  ASSERT_EQ(read_fields.size(), size_t{kCount});
  EXPECT_EQ(read_fields.back().attribute_name.value_or("(none)"), "k9999");

  auto unknown = read(fields("bogus"));
  ASSERT_EQ(unknown.errors.size(), size_t{kCount});
  EXPECT_EQ(unknown.errors.front().message, "Unknown field: `bogus0`");
  EXPECT_EQ(unknown.errors.front().covered, "bogus0");
  EXPECT_EQ(unknown.errors.back().message, "Unknown field: `bogus9999`");
  EXPECT_EQ(unknown.errors.back().covered, "bogus9999");
}

}  // namespace
}  // namespace quarvel::options
