#include "codegen/field_gen.h"
#include "codegen/template_values.h"
#include "codegen/wide_fields.h"

namespace quarvel::codegen {

Field Field::from_options(const options::InputField& field) {
  Field f;
  f.attribute_name = field.attribute_name ? *field.attribute_name : std::string(field.ident.name());
  f.ident = &field.ident;
  f.ty = &field.ty;
  f.default_expression = DefaultCode::for_field(field);
  f.with_callable = field.with ? &field.with->expr() : nullptr;
  if (field.post_transform) f.post_transform = PostfixTransform::from_options(*field.post_transform);
  f.skip = field.skip && field.skip->value();
  f.multiple = field.multiple.value_or(false);
  f.flatten = field.flatten.is_present();
  return f;
}

namespace {

NodeTokens ident_of(const Field& field) { return node_tokens(*field.ident); }
NodeTokens type_of(const Field& field) { return node_tokens(*field.ty); }

// The field's value while it is read: the local named as the field, or
// its slot in a wide list.
auto value_of(const Field& field) {
  return piece([&field](TokenBuffer& o) {
    if (field.slot) return write_tuple_place(o, kSlotsLocal, field.slot->chunk, field.slot->value);
    ident_of(field).to_tokens(o);
  });
}

// The function that converts one meta item: the `with` expression, or the
// trait's conversion spanned at the field type, so that a type without it
// is reported at the type. Where it converts to the field's type, it names
// the type as the missing-field check's `from_none` does, so that rustc
// reports the two uses as one error; a `multiple` field's conversion is of
// its items, and a `map` or `and_then` takes a value of its own type.
auto with_callable(const Field& field) {
  return piece([&field](TokenBuffer& out) {
    if (field.with_callable) return node_tokens(*field.with_callable).to_tokens(out);
    if (field.multiple || field.post_transform)
      return quote_spanned(out, field.ty->span_start(), "::quarvel::FromMeta::from_meta"_q);
    quote_spanned(out, field.ty->span_start(), "<#ty as ::quarvel::FromMeta>::from_meta"_q, {{"ty", type_of(field)}});
  });
}

// The counter of a `multiple` field's items read so far, failed ones
// included, so that an item is located by its position among the field's
// items as written: `__seen_p` for the field `p` (`r#type` gives
// `__seen_type`).
std::string seen_counter(const Field& field) { return "__seen_" + std::string(field.ident->name()); }

auto seen_of(const Field& field) {
  return piece([&field](TokenBuffer& o) {
    if (field.slot) return write_tuple_place(o, kSlotsLocal, field.slot->chunk, field.slot->seen);
    const std::string seen = seen_counter(field);
    quote(o, "#seen"_q, {{"seen", IdentText{seen}}});
  });
}

SpanId with_span(const Field& field) {
  return field.with_callable ? field.with_callable->span_start() : field.ty->span_start();
}

// The conversion of `__inner`, with the field's post-transform, its errors
// given the item's span and the field's location. The tokens written here
// are spanned at `with` (or the type), where a type error in the conversion
// belongs; the local `__inner` is only shown there and still resolves at
// the call site, where it is declared: a span of a macro's caller (a type
// or `with` that a `macro_rules!` was given) would hide it.
auto extraction(const Field& field, const QuoteArg& location) {
  return piece([&field, &location](TokenBuffer& out) {
    const auto post = piece([&field](TokenBuffer& o) {
      if (field.post_transform) to_tokens(o, *field.post_transform);
    });
    const SpanId span = with_span(field);
    quote_spanned(
        out, span,
        "::quarvel::export::identity::<fn(&::quarvel::export::syn::Meta) -> ::quarvel::Result<_>>(#with)(#inner)"
        " #post .map_err(|e| e.with_span(&#inner).at(#loc))"_q,
        {{"with", with_callable(field)},
         {"inner", IdentText{"__inner", SpanId::call_site_located_at(span)}},
         {"post", post},
         {"loc", location}});
  });
}

}  // namespace

void Declaration::to_tokens(TokenBuffer& out) const {
  if (field.multiple) {
    quote(out, "let mut #ident: #ty = ::quarvel::export::Default::default();"_q,
          {{"ident", ident_of(field)}, {"ty", type_of(field)}});
    // Only a field with a match arm counts its items.
    if (!field.skip) quote(out, "let mut #seen: usize = 0;"_q, {{"seen", IdentText{seen_counter(field)}}});
  } else {
    quote(out, "let mut #ident: (bool, ::quarvel::export::Option<#ty>) = (false, None);"_q,
          {{"ident", ident_of(field)}, {"ty", type_of(field)}});
  }
  if (field.flatten) quote(out, "let mut __flatten: Vec<::quarvel::ast::NestedMeta> = vec![];"_q);
}

void MatchArm::to_tokens(TokenBuffer& out) const {
  // A skipped field's name is unknown; a flattened field has none.
  if (field.skip || field.flatten) return;
  // At the call site wherever it is written.
  const QuoteArg name = StrLit{field.attribute_name, SpanId::call_site()};
  if (field.multiple) {
    const auto location = piece([&name](TokenBuffer& o) {
      quote(o, "&format!(\"{}[{}]\", #name, __len)"_q, {{"name", name}});
    });
    quote(out,
          "#name => {"
          "  let __len = #seen;"
          "  #seen += 1;"
          "  if let ::quarvel::export::Some(__val) = __errors.handle(#extract) { #ident.push(__val) }"
          "}"_q,
          {{"name", name},
           {"seen", seen_of(field)},
           {"ident", value_of(field)},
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
        "}"_q,
        {{"name", name}, {"ident", value_of(field)}, {"extract", extraction(field, name)}});
}

void FlattenInitializer::to_tokens(TokenBuffer& out) const {
  TokenBuffer add_parent_fields;
  if (!parent_field_names.empty()) {
    quote(add_parent_fields, ".map_err(|e| e.add_sibling_alts_for_unknown_field(&[#names]))"_q,
          {{"names", str_lits(parent_field_names)}});
  }
  quote(out, "#ident = (true, __errors.handle(::quarvel::FromMeta::from_list(&__flatten) #add_parent_fields));"_q,
        {{"ident", value_of(field)}, {"add_parent_fields", add_parent_fields}});
}

void CheckMissing::to_tokens(TokenBuffer& out) const {
  if (field.multiple || field.default_expression) return;
  // Spanned at the type: a type without the conversion is reported there.
  const auto from_none = piece([this](TokenBuffer& o) {
    quote_spanned(o, field.ty->span_start(), "<#ty as ::quarvel::FromMeta>::from_none()"_q, {{"ty", type_of(field)}});
  });
  quote(out,
        "if !#ident.0 {"
        "  match #from_none {"
        "    ::quarvel::export::Some(__type_fallback) => { #ident.1 = ::quarvel::export::Some(__type_fallback); }"
        "    ::quarvel::export::None => { __errors.push(::quarvel::Error::missing_field(#name)) }"
        "  }"
        "}"_q,
        {{"ident", value_of(field)}, {"from_none", from_none}, {"name", StrLit{field.attribute_name}}});
}

void Initializer::to_tokens(TokenBuffer& out) const {
  // With a default, spanned at the default, which owns a type mismatch
  // with the field.
  const SpanId span = field.default_expression ? span_of(*field.default_expression) : SpanId::call_site();
  quote_spanned(out, span, "#ident: #value"_q, {{"ident", ident_of(field)}, {"value", InitialValue{field}}});
}

void InitialValue::to_tokens(TokenBuffer& out) const {
  const auto value = value_of(field);
  if (!field.default_expression) {
    if (field.multiple) {
      quote(out, "#ident"_q, {{"ident", value}});
    } else {
      quote(out, "#ident.1.expect(\"Uninitialized fields without defaults were already checked\")"_q,
            {{"ident", value}});
    }
    return;
  }
  const auto expr = piece([this](TokenBuffer& o) { write_default(o, field); });
  const SpanId span = span_of(*field.default_expression);
  if (field.multiple) {
    quote_spanned(out, span, "if !#ident.is_empty() { #ident } else { #expr }"_q, {{"ident", value}, {"expr", expr}});
  } else {
    quote_spanned(out, span, "if let Some(__val) = #ident.1 { __val } else { #expr }"_q,
                  {{"ident", value}, {"expr", expr}});
  }
}

}  // namespace quarvel::codegen
