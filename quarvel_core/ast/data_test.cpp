/*
 * Checks that body containers take their shape from a parsed body and keep it through mapping. One
 * test builds empty containers from each body kind, one asks field lists about their style and
 * size, and one sends a struct and an enum through both mapping functions. Each mapping consumes
 * its container and hands a new one to the next step, so the steps of that last test depend on
 * their order. Element types change on the way, while order, style and span must not.
 */
#include "ast/data.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel::ast {
namespace {

// Builds a body with `n` default-constructed fields. Kind and style are set independently, so an
// enum body has the Unit style unless told otherwise.
syntax::Body body(syntax::BodyKind kind, syntax::FieldsStyle style = syntax::FieldsStyle::Unit, size_t n = 0) {
  syntax::Body b;
  b.kind = kind;
  b.fields.style = style;
  b.fields.fields.resize(n);
  return b;
}

TEST(Data, EmptyFromBody) {
  struct Case {
    const char* name;
    syntax::Body body;
    bool is_enum;
    Style style;
  };
  const Case cases[] = {
      {"enum", body(syntax::BodyKind::Enum), true, Style::Unit},
      {"named", body(syntax::BodyKind::Struct, syntax::FieldsStyle::Named, 2), false, Style::Struct},
      {"tuple with no fields is not unit", body(syntax::BodyKind::Struct, syntax::FieldsStyle::Unnamed), false,
       Style::Tuple},
      {"unit", body(syntax::BodyKind::Struct, syntax::FieldsStyle::Unit), false, Style::Unit},
  };
  for (const Case& c : cases) {
    auto d = Data<int, int>::try_empty_from(c.body);
    ASSERT_TRUE(d) << c.name;
    EXPECT_EQ(d->is_enum(), c.is_enum) << c.name;
    // The branch is needed because asking an enum for its fields, or a struct for its variants,
    // abandons.
    if (c.is_enum) {
      EXPECT_TRUE(d->variants().empty()) << c.name;
    } else {
      EXPECT_EQ(d->fields().style, c.style) << c.name;
      EXPECT_EQ(d->fields().len(), 0u) << "the parsed fields are not looked at: " << c.name;
      EXPECT_FALSE(d->fields().span) << c.name;
    }
  }
  // The union is given a named field to show that its kind alone decides the refusal.
  auto u = Data<int, int>::try_empty_from(body(syntax::BodyKind::Union, syntax::FieldsStyle::Named, 1));
  ASSERT_FALSE(u);
  EXPECT_EQ(u.error().len(), 1u);
  EXPECT_EQ(u.error().to_string(), "Unions are not supported");
  EXPECT_FALSE(u.error().has_span());
}

TEST(Fields, ShapeQueries) {
  struct Case {
    Style style;
    size_t n;
    bool newtype, unit, is_struct;
  };
  // The one-element Struct row shows that a newtype needs the Tuple style as well as a count of
  // one.
  const Case cases[] = {
      {Style::Tuple, 1, true, false, false},
      {Style::Tuple, 2, false, false, false},
      {Style::Struct, 1, false, false, true},
      {Style::Unit, 0, false, true, false},
  };
  for (const Case& c : cases) {
    Fields<int> f(c.style, std::vector<int>(c.n));
    EXPECT_EQ(f.is_newtype(), c.newtype);
    EXPECT_EQ(f.is_unit(), c.unit);
    EXPECT_EQ(f.is_struct(), c.is_struct);
    EXPECT_EQ(f.len(), c.n);
  }
}

TEST(Data, MappingKeepsShape) {
  Fields<std::string> f(Style::Tuple, {"a", "bb", "ccc"});
  f.span = SpanId(7);
  auto refs = f.as_ref();
  ASSERT_EQ(refs.len(), 3u);
  // Comparing addresses proves that the references point into `f` itself, so they hold only while
  // `f` lives and its vector is not reallocated.
  EXPECT_EQ(refs.fields[1], &f.fields[1]);
  EXPECT_EQ(refs.span, f.span);

  // `map` is callable only on an rvalue and moves the elements out. Mapping a temporary copy
  // leaves `f` whole for the comparisons below.
  auto sizes = Fields<std::string>(f).map([](std::string s) { return s.size(); });
  EXPECT_EQ(sizes.fields, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(sizes.style, Style::Tuple);
  EXPECT_EQ(sizes.span, f.span);

  auto s = Data<int, std::string>::struct_of(f);
  // The lambda is never called for a struct, but its return type still turns the variant type from
  // int to double.
  auto s2 = std::move(s).map_enum_variants([](int) { return 0.5; });
  ASSERT_TRUE(s2.is_struct()) << "a struct passes variant mapping unchanged";
  EXPECT_EQ(s2.fields().fields, f.fields);
  auto s3 = std::move(s2).map_struct_fields([](std::string x) { return x + "!"; });
  EXPECT_EQ(s3.fields().fields, (std::vector<std::string>{"a!", "bb!", "ccc!"}));
  EXPECT_EQ(s3.fields().span, f.span);

  // The values are out of order so that any sorting or reordering would show in the final
  // comparison.
  auto e = Data<int, std::string>::enum_of({3, 1, 2});
  auto e2 = std::move(e).map_struct_fields([](std::string x) { return x.size(); });
  ASSERT_TRUE(e2.is_enum()) << "an enum passes field mapping unchanged";
  auto e3 = std::move(e2).map_enum_variants([](int v) { return std::to_string(v); });
  EXPECT_EQ(e3.variants(), (std::vector<std::string>{"3", "1", "2"}));
  auto er = e3.as_ref();
  EXPECT_EQ(er.variants()[2], &e3.variants()[2]);
}

}  // namespace
}  // namespace quarvel::ast
