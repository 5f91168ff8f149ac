// The shape sets of `supports(...)` as generated code.
#include <gtest/gtest.h>

#include <string>

#include "codegen/shape_check.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace quarvel::codegen {
namespace {

// Lexes and prints the expected Rust so that spacing in the literals does not matter. Text that
// does not lex comes back as a message, which then shows up in the failed comparison.
std::string normal(const std::string& rust) {
  ParseResult<TokenBuffer> tokens = lex(rust);
  return tokens ? syntax::print_tokens(*tokens) : "does not lex: " + tokens.error().message;
}

// The argument type picks the `to_tokens` overload, so one helper serves both the single set and
// the pair of sets.
template <typename T>
std::string written(const T& value) {
  TokenBuffer out;
  to_tokens(out, value);
  return syntax::print_tokens(out);
}

// The flags come in the order in which the generated list names them, with `any` last and off
// unless given.
options::DataShape shape(bool named, bool tuple, bool newtype, bool unit, bool any = false) {
  options::DataShape s;
  s.named = named;
  s.tuple = tuple;
  s.newtype = newtype;
  s.unit = unit;
  s.any = any;
  return s;
}

TEST(ShapeCheck, DataShapeListsItsShapesInFixedOrder) {
  struct Case {
    options::DataShape shape;
    const char* expected;
  };
  // The cases cover no flag, which gives an empty `vec![]`, two flags, and `any`. The last sets
  // `unit` as well and still expects each shape once, so `any` must not add a second `Unit`.
  const Case cases[] = {
      {shape(false, false, false, false), "::quarvel::util::ShapeSet::new(vec![])"},
      {shape(false, false, true, true),
       "::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Newtype, ::quarvel::util::Shape::Unit])"},
      {shape(false, false, false, true, true),
       "::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named, ::quarvel::util::Shape::Tuple,"
       " ::quarvel::util::Shape::Newtype, ::quarvel::util::Shape::Unit])"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.shape), normal(c.expected)) << c.expected;
}

// Builds the whole expected function around two set expressions. It repeats the generator's
// template by hand, so a change to the generated code has to be made here too.
std::string validate_body(const std::string& struct_check, const std::string& enum_check) {
  return "#[allow(unused_variables)]"
         "fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> { {"
         " let struct_check = " +
         struct_check +
         ";"
         " let enum_check = " +
         enum_check +
         ";"
         " match *__body {"
         " ::quarvel::export::syn::Data::Enum(ref data) => {"
         " if enum_check.is_empty() { return ::quarvel::export::Err(::quarvel::Error::unsupported_shape_with_expected("
         "\"enum\", &format!(\"struct with {}\", struct_check))); }"
         " let mut variant_errors = ::quarvel::Error::accumulator();"
         " for variant in &data.variants { variant_errors.handle(enum_check.check(variant)); }"
         " variant_errors.finish() }"
         " ::quarvel::export::syn::Data::Struct(ref struct_data) => {"
         " if struct_check.is_empty() { return "
         "::quarvel::export::Err(::quarvel::Error::unsupported_shape_with_expected("
         "\"struct\", &format!(\"enum with {}\", enum_check))); }"
         " struct_check.check(struct_data) }"
         " ::quarvel::export::syn::Data::Union(_) =>"
         " ::quarvel::export::Err(::quarvel::Error::custom(\"Unions are not supported\")), } } }";
}

TEST(ShapeCheck, DeriveInputShapeSetWritesTheCheckingFunction) {
  const std::string none = "::quarvel::util::ShapeSet::new(vec![])";
  // Only the flags under test are set; the others are taken to start out false, as the expected
  // `vec![]` for an untouched set requires.
  options::DeriveInputShapeSet named_and_unit;
  named_and_unit.struct_shapes.named = true;
  named_and_unit.enum_shapes.unit = true;
  // `any` on the struct set alone widens only that set to all four shapes. The enum set stays
  // empty, so the full function is expected and not the accepting stub.
  options::DeriveInputShapeSet struct_any;
  struct_any.struct_shapes.any = true;
  options::DeriveInputShapeSet any;
  any.any = true;
  // Set in addition to `any` to show that an inner set leaves no trace in the output.
  any.struct_shapes.named = true;

  // Structs must be `Named` and enum variants `Unit`, so a mix-up of the two bindings in the
  // template would show here.
  EXPECT_EQ(written(named_and_unit),
            normal(validate_body("::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named])",
                                 "::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Unit])")));
  EXPECT_EQ(written(struct_any),
            normal(validate_body("::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named, "
                                 "::quarvel::util::Shape::Tuple, ::quarvel::util::Shape::Newtype, "
                                 "::quarvel::util::Shape::Unit])",
                                 none)));
  // `supports()` accepts neither enums nor structs.
  EXPECT_EQ(written(options::DeriveInputShapeSet{}), normal(validate_body(none, none)));
  // `any` writes no check, whatever else was given.
  EXPECT_EQ(written(any), normal("#[allow(unused_variables)]"
                                 "fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> {"
                                 " ::quarvel::export::Ok(()) }"));
}

}  // namespace
}  // namespace quarvel::codegen
