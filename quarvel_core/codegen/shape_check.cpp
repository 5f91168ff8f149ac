/*
 * Turns the shape flags of the options into Rust code that checks a body when the user's crate
 * compiles. One overload writes a single set as a `ShapeSet` expression; the other calls it twice,
 * for structs and for enums, and places both results in the generated `__validate_body`.
 */
#include "codegen/shape_check.h"

#include <string_view>
#include <vector>

#include "codegen/template_values.h"

namespace quarvel::codegen {

// `any` stands for all four flags. With only `newtype` and `unit` set the list is `Shape::Newtype,
// Shape::Unit`; with no flag set it is `vec![]`, which the generated check treats as refusing that
// kind of body.
void to_tokens(TokenBuffer& out, const options::DataShape& shape) {
  // In this fixed order, each when its flag or `any` is set.
  std::vector<IdentText> names;
  if (shape.any || shape.named) names.push_back(IdentText{"Named"});
  if (shape.any || shape.tuple) names.push_back(IdentText{"Tuple"});
  if (shape.any || shape.newtype) names.push_back(IdentText{"Newtype"});
  if (shape.any || shape.unit) names.push_back(IdentText{"Unit"});
  quote(out, "::quarvel::util::ShapeSet::new(vec![#(::quarvel::util::Shape::#names),*])"_q, {{"names", names}});
}

// `any` wins over the two inner sets: the function is still written, with the same signature, but
// accepts whatever body it gets.
void to_tokens(TokenBuffer& out, const options::DeriveInputShapeSet& shapes) {
  if (shapes.any) {
    quote(out,
          "#[allow(unused_variables)]"
          "fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> {"
          "  ::quarvel::export::Ok(())"
          "}"_q);
    return;
  }
  // Both sets become locals of the generated function because each arm needs the other one for its
  // message: an enum refused by an empty `enum_check` is told which structs are expected. The enum
  // arm checks every variant and collects the errors instead of returning at the first.
  TokenBuffer struct_check, enum_check;
  to_tokens(struct_check, shapes.struct_shapes);
  to_tokens(enum_check, shapes.enum_shapes);
  // A union body must not make the check panic: it is refused with the
  // text the option parsing uses for unions.
  quote(out,
        "#[allow(unused_variables)]"
        "fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> {"
        "  {"
        "    let struct_check = #struct_check;"
        "    let enum_check = #enum_check;"
        "    match *__body {"
        "      ::quarvel::export::syn::Data::Enum(ref data) => {"
        "        if enum_check.is_empty() {"
        "          return ::quarvel::export::Err("
        "            ::quarvel::Error::unsupported_shape_with_expected(\"enum\", &format!(\"struct with {}\", "
        "struct_check)));"
        "        }"
        "        let mut variant_errors = ::quarvel::Error::accumulator();"
        "        for variant in &data.variants { variant_errors.handle(enum_check.check(variant)); }"
        "        variant_errors.finish()"
        "      }"
        "      ::quarvel::export::syn::Data::Struct(ref struct_data) => {"
        "        if struct_check.is_empty() {"
        "          return ::quarvel::export::Err("
        "            ::quarvel::Error::unsupported_shape_with_expected(\"struct\", &format!(\"enum with {}\", "
        "enum_check)));"
        "        }"
        "        struct_check.check(struct_data)"
        "      }"
        "      ::quarvel::export::syn::Data::Union(_) =>"
        "        ::quarvel::export::Err(::quarvel::Error::custom(\"Unions are not supported\")),"
        "    }"
        "  }"
        "}"_q,
        {{"struct_check", struct_check}, {"enum_check", enum_check}});
}

}  // namespace quarvel::codegen
