// `supports(...)` read into the shape sets: the words and prefixes each set
// takes, and their error policies (every problem versus the first).
#include "options/shape.h"

#include <gtest/gtest.h>

#include "syntax/parser.h"
#include "test_support/read_options.h"
#include "test_support/source.h"

namespace quarvel::options {
namespace {

// The converted set's flags as text, or its errors as "MESSAGE @ covered".
template <typename T, typename Show>
std::string convert(const std::string& item, Show show) {
  // Must stay alive to the end of the function: the parsed nodes point into its tokens without
  // owning them, and the error spans are turned back into text through it.
  test_support::Source source(item);
  Cursor cursor(source.tokens);
  ParseResult<syntax::Meta> meta = syntax::parse_meta(cursor);
  // The prefix keeps a syntax error in a test's own source from passing for a conversion error.
  if (!meta) return "parse error: " + meta.error().message;
  Result<T> result = from_meta::from_meta<T>(*meta);
  if (result) return show(*result);
  std::string out;
  // One error may stand for several problems; they are joined with " | " in the order they come
  // out.
  for (const ParseError& e : std::move(result).error().to_parse_errors()) {
    if (!out.empty()) out += " | ";
    out += e.message;
    const std::string at = source.covered(e.span);
    // An error whose span covers no text is shown as its message alone.
    if (!at.empty()) out += " @ " + at;
  }
  return out;
}

// Names come out in the fixed order below, not in the order of the source, and a repeated word
// shows once. Expected strings must follow that order: named, tuple, newtype, unit, any.
std::string flags(const DataShape& s) {
  std::string out;
  for (auto [on, name] :
       {std::pair{s.named, "named"}, {s.tuple, "tuple"}, {s.newtype, "newtype"}, {s.unit, "unit"}, {s.any, "any"}})
    if (on) out += out.empty() ? name : std::string(" ") + name;
  return "[" + out + "]";
}

// The set-wide flag is printed ahead of both lists, so `any` gives "any enum[] struct[]" while
// `struct_any` gives "enum[] struct[any]".
std::string flags(const DeriveInputShapeSet& s) {
  return (s.any ? "any " : "") + std::string("enum") + flags(s.enum_shapes) + " struct" + flags(s.struct_shapes);
}

using test_support::Case;

// In the row with `enum_foo` and `struct_bar` both words are bad, and only the first may show up.
// `struct_` is refused because nothing is left once its prefix is gone. The last two rows have no
// list at all, so they are turned down before `from_list` is reached.
TEST(ShapeTest, DeriveInputShapeSetStopsAtTheFirstProblem) {
  const Case cases[] = {
      {"supports(struct_named, enum_unit)", "enum[unit] struct[named]"},
      {"supports(any, struct_named)", "any enum[] struct[named]"},
      {"supports(struct_any)", "enum[] struct[any]"},
      {"supports(enum_enum_tuple, struct_newtype, struct_newtype)", "enum[tuple] struct[newtype]"},
      {"supports()", "enum[] struct[]"},
      {"supports(named)", "Unknown literal value `named` @ named"},
      {"supports(enum_foo, struct_bar)", "Unknown literal value `enum_foo` @ enum_foo"},
      {"supports(struct_)", "Unknown literal value `struct_` @ struct_"},
      {"supports(\"struct_named\", enum_foo)", "Unexpected meta-item format `non-word` @ \"struct_named\""},
      {"supports(struct_named = 1)", "Unexpected meta-item format `non-word` @ struct_named"},
      {"supports", "Unexpected meta-item format `word` @ supports"},
      {"supports = \"any\"", "Unexpected type `string` @ \"any\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convert<DeriveInputShapeSet>(c.source, [](const auto& s) { return flags(s); }), c.expected) << c.source;
}

// The last row mixes both kinds of error around a good word, which shows that an item that is not
// a word does not end the loop. `y(z)` is reported at `y` because a node's span is that of its
// first token.
TEST(ShapeTest, DataShapeReportsEveryProblem) {
  const Case cases[] = {
      {"supports(named, newtype)", "[named newtype]"},
      {"supports(tuple, unit, any)", "[tuple unit any]"},
      {"supports(any)", "[any]"},
      {"supports()", "[]"},
      // The prefixed words belong to the other set.
      {"supports(struct_named)", "Unknown literal value `struct_named` @ struct_named"},
      // An unknown word has no span of its own: it takes the whole item's,
      // alone or among other errors.
      {"supports(foo)", "Unknown literal value `foo` @ foo"},
      {"supports(named, foo, bar)", "Unknown literal value `foo` @ foo | Unknown literal value `bar` @ bar"},
      {"supports(named, \"x\", foo, y(z))",
       "Unexpected meta-item format `non-word` @ \"x\" | "
       "Unknown literal value `foo` @ foo | "
       "Unexpected meta-item format `non-word` @ y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convert<DataShape>(c.source, [](const auto& s) { return flags(s); }), c.expected) << c.source;
}

TEST(ShapeTest, SetWordStripsEveryCopyOfThePrefix) {
  DataShape shape("enum_");
  EXPECT_TRUE(shape.set_word("enum_enum_unit"));
  EXPECT_TRUE(shape.unit);
  // Stripping leaves an empty text, which matches no shape word; the message still has to show the
  // word as it was passed in.
  Result<std::monostate> bad = shape.set_word("enum_");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "Unknown literal value `enum_`");
  // Called directly, `set_word` has no item to take a span from; the list readers attach one
  // afterwards.
  EXPECT_FALSE(bad.error().has_span());
  // An empty prefix strips nothing.
  DataShape plain;
  EXPECT_TRUE(plain.set_word("tuple"));
  EXPECT_TRUE(plain.tuple);
}

}  // namespace
}  // namespace quarvel::options
