#include "codegen/field_gen.h"
#include "codegen/tokens.h"

namespace quarvel::codegen {

namespace {

TokenBuffer ident_of(const Field& field) { return node_tokens(*field.ident); }
TokenBuffer type_of(const Field& field) { return node_tokens(*field.ty); }

// The function that converts one meta item: the `with` expression, or the
// trait's conversion spanned at the field type, so that a type without it
// is reported at the type.
TokenBuffer with_callable(const Field& field) {
  if (field.with_callable) return node_tokens(*field.with_callable);
  TokenBuffer out;
  quote_spanned(out, field.ty->span_start(), "::quarvel::FromMeta::from_meta");
  return out;
}

// The counter of a `multiple` field's items read so far, failed ones
// included, so that an item is located by its position among the field's
// items as written: `__seen_p` for the field `p` (`r#type` gives
// `__seen_type`).
std::string seen_counter(const Field& field) { return "__seen_" + std::string(field.ident->name()); }

SpanId with_span(const Field& field) {
  return field.with_callable ? field.with_callable->span_start() : field.ty->span_start();
}

// The conversion of `__inner`, with the field's post-transform, its errors
// given the item's span and the field's location. Every token is spanned at
// `with` (or the type), where a type error in the conversion belongs.
TokenBuffer extraction(const Field& field, const TokenBuffer& location) {
  TokenBuffer post;
  if (field.post_transform) to_tokens(post, *field.post_transform);
  TokenBuffer out;
  quote_spanned(out, with_span(field),
                "::quarvel::export::identity::<fn(&::syn::Meta) -> ::quarvel::Result<_>>(#with)(__inner)"
                " #post .map_err(|e| e.with_span(&__inner).at(#loc))",
                {{"with", with_callable(field)}, {"post", post}, {"loc", location}});
  return out;
}

}  // namespace

void Declaration::to_tokens(TokenBuffer& out) const {
  if (field.multiple) {
    quote(out, "let mut #ident: #ty = ::quarvel::export::Default::default();",
          {{"ident", ident_of(field)}, {"ty", type_of(field)}});
    // Only a field with a match arm counts its items.
    if (!field.skip) quote(out, "let mut #seen: usize = 0;", {{"seen", IdentText{seen_counter(field)}}});
  } else {
    quote(out, "let mut #ident: (bool, ::quarvel::export::Option<#ty>) = (false, None);",
          {{"ident", ident_of(field)}, {"ty", type_of(field)}});
  }
  if (field.flatten) quote(out, "let mut __flatten: Vec<::quarvel::ast::NestedMeta> = vec![];");
}

void MatchArm::to_tokens(TokenBuffer& out) const {
  // A skipped field's name is unknown; a flattened field has none.
  if (field.skip || field.flatten) return;
  TokenBuffer name = str_lit(field.attribute_name);
  if (field.multiple) {
    TokenBuffer location;
    quote(location, "&format!(\"{}[{}]\", #name, __len)", {{"name", name}});
    const std::string seen = seen_counter(field);
    quote(out,
          "#name => {"
          "  let __len = #seen;"
          "  #seen += 1;"
          "  if let ::quarvel::export::Some(__val) = __errors.handle(#extract) { #ident.push(__val) }"
          "}",
          {{"name", name},
           {"seen", IdentText{seen}},
           {"ident", ident_of(field)},
           {"extract", extraction(field, location)}});
    return;
  }
  quote(out,
        "#name => {"
        "  if !#ident.0 {"
        "    #ident = (true, __errors.handle(#extract));"
        "  } else {"
        "    __errors.push(::quarvel::Error::duplicate_field(#name).with_span(&__inner));"
        "  }"
        "}",
        {{"name", name}, {"ident", ident_of(field)}, {"extract", extraction(field, name)}});
}

void FlattenInitializer::to_tokens(TokenBuffer& out) const {
  TokenBuffer add_parent_fields;
  if (!parent_field_names.empty()) {
    quote(add_parent_fields, ".map_err(|e| e.add_sibling_alts_for_unknown_field(&[#names]))",
          {{"names", str_lits(parent_field_names)}});
  }
  quote(out, "#ident = (true, __errors.handle(::quarvel::FromMeta::from_list(&__flatten) #add_parent_fields));",
        {{"ident", ident_of(field)}, {"add_parent_fields", add_parent_fields}});
}

void CheckMissing::to_tokens(TokenBuffer& out) const {
  if (field.multiple || field.default_expression) return;
  // Spanned at the type: a type without the conversion is reported there.
  TokenBuffer from_none;
  quote_spanned(from_none, field.ty->span_start(), "<#ty as ::quarvel::FromMeta>::from_none()",
                {{"ty", type_of(field)}});
  quote(out,
        "if !#ident.0 {"
        "  match #from_none {"
        "    ::quarvel::export::Some(__type_fallback) => { #ident.1 = ::quarvel::export::Some(__type_fallback); }"
        "    ::quarvel::export::None => { __errors.push(::quarvel::Error::missing_field(#name)) }"
        "  }"
        "}",
        {{"ident", ident_of(field)}, {"from_none", from_none}, {"name", str_lit(field.attribute_name)}});
}

void Initializer::to_tokens(TokenBuffer& out) const {
  TokenBuffer ident = ident_of(field);
  if (!field.default_expression) {
    if (field.multiple) {
      quote(out, "#ident: #ident", {{"ident", ident}});
    } else {
      quote(out, "#ident: #ident.1.expect(\"Uninitialized fields without defaults were already checked\")",
            {{"ident", ident}});
    }
    return;
  }
  // Spanned at the default, which owns a type mismatch with the field.
  TokenBuffer expr;
  codegen::to_tokens(expr, *field.default_expression);
  const SpanId span = span_of(*field.default_expression);
  if (field.multiple) {
    quote_spanned(out, span, "#ident: if !#ident.is_empty() { #ident } else { #expr }",
                  {{"ident", ident}, {"expr", expr}});
  } else {
    quote_spanned(out, span, "#ident: if let Some(__val) = #ident.1 { __val } else { #expr }",
                  {{"ident", ident}, {"expr", expr}});
  }
}

}  // namespace quarvel::codegen
