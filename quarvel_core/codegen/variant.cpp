#include "base/abandon.h"
#include "codegen/error.h"
#include "codegen/template_values.h"
#include "codegen/variant_data.h"
#include "codegen/variant_gen.h"
#include "codegen/wide_fields.h"

namespace quarvel::codegen {

Variant Variant::from_options(const options::InputVariant& variant, const syntax::Ident& enum_ident) {
  Variant v;
  v.attribute_name = variant.attribute_name ? *variant.attribute_name : std::string(variant.ident.name());
  v.variant_name = &variant.ident;
  v.enum_name = &enum_ident;
  v.field_list = variant.data.as_ref().map([](const options::InputField* f) { return Field::from_options(*f); });
  place_in_chunks(v.field_list);
  v.skip = variant.skip.value_or(false);
  v.allow_unknown_fields = variant.allow_unknown_fields.value_or(false);
  return v;
}

namespace {

constexpr Template kUnsupportedLiteral = "::quarvel::export::Err(::quarvel::Error::unsupported_format(\"literal\"))"_q;

// `#enum::#variant`
TokenBuffer variant_path(const Variant& v) {
  // For enum `E` and variant `A` this gives `E::A`, which serves as a unit value, as the
  // constructor call of a newtype and as the head of a struct literal.
  TokenBuffer out;
  quote(out, "#enum::#variant"_q, {{"enum", node_tokens(*v.enum_name)}, {"variant", node_tokens(*v.variant_name)}});
  return out;
}

TokenBuffer unsupported_literal() {
  TokenBuffer out;
  quote(out, kUnsupportedLiteral);
  return out;
}

}  // namespace

void UnitMatchArm::to_tokens(TokenBuffer& out) const {
  const Variant& v = variant;
  if (v.skip) return;
  TokenBuffer name = str_lit(v.attribute_name);
  if (v.field_list.is_unit()) {
    quote(out, "#name => ::quarvel::export::Ok(#path),"_q, {{"name", name}, {"path", variant_path(v)}});
  } else if (v.field_list.is_newtype()) {
    // A newtype variant may be named by a bare string when its field type
    // has a value for an absent option.
    quote(out,
          "#name => {"
          "  match <#ty as ::quarvel::FromMeta>::from_none() {"
          "    ::quarvel::export::Some(__value) => ::quarvel::export::Ok(#path(__value)),"
          "    ::quarvel::export::None => #unsupported_literal,"
          "  }"
          "}"_q,
          {{"name", name},
           {"ty", node_tokens(*v.field_list.fields[0].ty)},
           {"path", variant_path(v)},
           {"unsupported_literal", unsupported_literal()}});
  } else {
    // Struct variants and the other tuple variants need data that a bare name cannot carry. They
    // still get an arm, so that their name is answered with a format error.
    quote(out, "#name => #unsupported_literal,"_q, {{"name", name}, {"unsupported_literal", unsupported_literal()}});
  }
}

void DataMatchArm::to_tokens(TokenBuffer& out) const {
  const Variant& v = variant;
  if (v.skip) return;
  TokenBuffer name = str_lit(v.attribute_name);
  if (v.field_list.is_unit()) {
    // Inside the list a unit variant must be a bare word.
    quote(out,
          "#name => {"
          "  if let ::quarvel::export::syn::Meta::Path(_) = *__nested {"
          "    ::quarvel::export::Ok(#path)"
          "  } else {"
          "    ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"non-path\"))"
          "  }"
          "},"_q,
          {{"name", name}, {"path", variant_path(v)}});
    return;
  }
  if (v.field_list.is_struct()) {
    const FieldsGen gen(v.field_list, v.allow_unknown_fields, v.helper_prefix);
    quote(
        out,
        "#name => {"
        "  if let ::quarvel::export::syn::Meta::List(ref __data) = *__nested {"
        "    #declare_errors"
        "    let __items = &::quarvel::export::NestedMeta::parse_meta_list_into(__data.tokens.clone(), &mut __errors);"
        "    #declarations #core_loop #require_fields #check_errors #values"
        "    ::quarvel::export::Ok(#path { #initializers })"
        "  } else {"
        "    ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"non-list\"))"
        "  }"
        "}"_q,
        {{"name", name},
         {"declare_errors", ErrorDeclaration{}},
         {"declarations", piece([&](TokenBuffer& o) { gen.declarations(o); })},
         {"core_loop", piece([&](TokenBuffer& o) { gen.core_loop(o); })},
         {"require_fields", piece([&](TokenBuffer& o) { gen.require_fields(o); })},
         // The variant's errors are placed under its name.
         {"check_errors", ErrorCheck::with_location(v.attribute_name)},
         {"values", piece([&](TokenBuffer& o) { gen.values(o); })},
         {"path", variant_path(v)},
         {"initializers", piece([&](TokenBuffer& o) { gen.initializers(o); })}});
    return;
  }
  if (v.field_list.is_newtype()) {
    // The whole item goes to the field type; its errors are placed under
    // the variant's name.
    quote(
        out,
        "#name => { ::quarvel::export::Ok(#path(::quarvel::FromMeta::from_meta(__nested).map_err(|e| e.at(#name))?)) }"_q,
        {{"name", name}, {"path", variant_path(v)}});
    return;
  }
  abandon("Match arms aren't supported for tuple variants yet");
}

}  // namespace quarvel::codegen
