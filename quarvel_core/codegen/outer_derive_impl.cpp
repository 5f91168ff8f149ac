#include "codegen/outer_derive_impl.h"

#include "base/abandon.h"
#include "codegen/attr_extractor.h"
#include "codegen/outer_from_impl.h"
#include "codegen/shape_check.h"
#include "codegen/template_values.h"
#include "syntax/generics.h"

namespace quarvel::codegen {

using options::DeriveInputKind;
using options::MagicKind;

OuterDeriveImpl::OuterDeriveImpl(const options::OuterDeriveOptions& options)
    : row_(*options.row),
      options_(options),
      base_(TraitImpl::from_core(options.base.container)),
      forward_attrs_(ForwardAttrs::from_options(options)) {
  base_.name_helpers(row_.method);
}

void OuterDeriveImpl::to_tokens(TokenBuffer& out) const {
  wrap(base_, row_.trait_path, piece([&](TokenBuffer& o) { conversion(o); }), out);
  extract_impl(out);
}

namespace {

// The removal from a body read by `field` (of type `ast::Data<V, F>` or
// `ast::Fields<F>`): each element's attributes by its type's
// `ExtractAttributes`. The probe finds out, where the types are known,
// whether the field's type can remove them, and else removes nothing, so a
// field of another type adds no error of its own.
void body_removal(const options::ForwardedField& field, bool whole_input, TokenBuffer& out) {
  quote(out,
        "fn #method(__body: &mut ::quarvel::export::syn::#node) {"
        "  #[allow(unused_imports)] use ::quarvel::extract::{ProbeExtract as _, ProbeNothing as _};"
        "  (&::quarvel::extract::Probe::<#ty>::new()).#method(__body);"
        "}"_q,
        {{"method", IdentText{whole_input ? "remove_from_data" : "remove_from_fields"}},
         {"node", IdentText{whole_input ? "Data" : "Fields"}},
         {"ty", node_tokens(field.ty)}});
}

}  // namespace

void OuterDeriveImpl::extract_impl(TokenBuffer& out) const {
  const syntax::Generics& generics = *base_.generics;
  TokenBuffer impl_generics, type_generics, where_clause;
  syntax::write_impl_generics(impl_generics, generics);
  syntax::write_type_generics(type_generics, generics);
  syntax::write_where_clause(where_clause, generics);
  const std::vector<std::string> names = options_.base.attributes.to_strings();
  std::vector<StrLit> lits;
  for (const std::string& name : names) lits.push_back(StrLit{name});
  const auto body = piece([&](TokenBuffer& o) {
    // A body read through a `with` function has no element types to go by.
    const options::ForwardedField* data = options_.magic_field("data");
    const options::ForwardedField* fields = options_.magic_field("fields");
    if (data && !data->with) body_removal(*data, true, o);
    if (fields && !fields->with) body_removal(*fields, false, o);
  });
  quote(out,
        "#[automatically_derived]"
        "impl #impl_generics ::quarvel::extract::ExtractAttributes for #ident #type_generics #where_clause {"
        "  const ATTRIBUTES: &'static [&'static str] = &[#(#names),*];"
        "  #body"
        "}"_q,
        {{"impl_generics", impl_generics},
         {"ident", node_tokens(*base_.ident)},
         {"type_generics", type_generics},
         {"where_clause", where_clause},
         {"names", lits},
         {"body", body}});
}

void OuterDeriveImpl::conversion(TokenBuffer& out) const {
  TokenBuffer signature;
  method_signature(row_, signature);
  const auto post_transform = piece([&](TokenBuffer& o) { base_.post_transform_call(o); });
  const bool tuple = base_.data.is_struct() && base_.data.fields().style == ast::Style::Tuple;
  if (tuple && row_.newtype_reads_whole && base_.data.fields().is_newtype()) {
    // The inner type reads the whole input.
    TokenBuffer trait;
    quote(trait, row_.trait_path);
    quote(out, "#signature { ::quarvel::export::Ok(#ident(#trait::#method(#param)?)) #post_transform }"_q,
          {{"signature", signature},
           {"ident", node_tokens(*base_.ident)},
           {"trait", trait},
           {"method", IdentText{row_.method}},
           {"param", IdentText{row_.param}},
           {"post_transform", post_transform}});
    return;
  }
  if (tuple) {
    abandon(row_.newtype_reads_whole ? "Multi-field tuples are not supported" : "Tuple structs are not supported");
    return;
  }
  TokenBuffer ctor;
  if (row_.builds_by_name)
    ctor = node_tokens(*base_.ident);
  else
    quote(ctor, "Self"_q);
  quote(out,
        "#signature {"
        "  #declare_errors #grab_attrs #supports_check #require_fields #nested #check_errors #default #values"
        "  ::quarvel::export::Ok(#ctor { #magic_inits #inits }) #post_transform"
        "}"_q,
        {{"signature", signature},
         {"declare_errors", base_.declare_errors()},
         {"grab_attrs", piece([&](TokenBuffer& o) { extractor(o); })},
         {"supports_check", piece([&](TokenBuffer& o) { supports_check(o); })},
         {"require_fields", piece([&](TokenBuffer& o) { base_.require_fields(o); })},
         {"nested", piece([&](TokenBuffer& o) { nested_conversions(o); })},
         {"check_errors", base_.check_errors()},
         {"default", piece([&](TokenBuffer& o) { default_decl(o); })},
         {"values", piece([&](TokenBuffer& o) { base_.values(o); })},
         {"ctor", ctor},
         {"magic_inits", piece([&](TokenBuffer& o) { magic_inits(o); })},
         {"inits", piece([&](TokenBuffer& o) { base_.initializers(o); })},
         {"post_transform", post_transform}});
}

void OuterDeriveImpl::extractor(TokenBuffer& out) const {
  TokenBuffer attrs;
  if (row_.input == DeriveInputKind::Attributes)
    quote(attrs, "#param"_q, {{"param", IdentText{row_.param}}});
  else
    quote(attrs, "&#param.attrs"_q, {{"param", IdentText{row_.param}}});
  const auto declarations = piece([&](TokenBuffer& o) { base_.local_declarations(o); });
  const auto core_loop = piece([&](TokenBuffer& o) { base_.core_loop(o); });
  codegen::extractor(out, AttributeWalk{options_.base.attributes, forward_attrs_, attrs, declarations, core_loop});
}

// The nested conversions (generics, body) run whatever the options gave,
// each into a local named as its field, and push their errors beside the
// options' errors, so that one expansion reports every stage.
void OuterDeriveImpl::nested_conversions(TokenBuffer& out) const {
  for (size_t i = 0; i < row_.magic.size(); ++i) {
    if (!options_.magic[i] || !row_.magic[i].fallible) continue;
    const syntax::Ident& field = options_.magic[i]->ident;
    const TokenBuffer value = magic_value(row_.magic[i], *options_.magic[i]);
    if (runs_only_on_supported_shape(i)) {
      quote(out, "let #field = if __shape_ok { __errors.handle(#value) } else { ::quarvel::export::None };"_q,
            {{"field", node_tokens(field)}, {"value", value}});
    } else {
      quote(out, "let #field = __errors.handle(#value);"_q, {{"field", node_tokens(field)}, {"value", value}});
    }
  }
}

// The author's `with` for the body may count on the shapes `supports`
// names (and, say, take a struct apart unchecked): it runs only when the
// shape check passed. The row's own conversion reads any shape.
bool OuterDeriveImpl::runs_only_on_supported_shape(size_t magic) const {
  return row_.magic[magic].kind == MagicKind::Converted && options_.magic[magic]->with &&
         !std::holds_alternative<std::monostate>(options_.supports);
}

bool OuterDeriveImpl::any_runs_only_on_supported_shape() const {
  for (size_t i = 0; i < row_.magic.size(); ++i)
    if (options_.magic[i] && runs_only_on_supported_shape(i)) return true;
  return false;
}

void OuterDeriveImpl::magic_inits(TokenBuffer& out) const {
  for (size_t i = 0; i < row_.magic.size(); ++i) {
    if (!options_.magic[i]) continue;
    const options::MagicField& magic = row_.magic[i];
    const options::ForwardedField& field = *options_.magic[i];
    if (magic.kind == MagicKind::Forwarded) {
      codegen::to_tokens(out, forward_attrs_.as_initializer());
    } else if (magic.fallible) {
      // Written at the field too, where rustc then shows a field of the
      // wrong type.
      TokenBuffer value;
      quote_spanned(value, field.ident.span(), "#field.expect(\"Errors were already checked\")"_q,
                    {{"field", node_tokens(field.ident)}});
      quote(out, "#field: #value,"_q, {{"field", node_tokens(field.ident)}, {"value", value}});
    } else {
      quote(out, "#field: #value,"_q, {{"field", node_tokens(field.ident)}, {"value", magic_value(magic, field)}});
    }
  }
}

TokenBuffer OuterDeriveImpl::magic_value(const options::MagicField& magic, const options::ForwardedField& field) const {
  // The `with` function keeps its own span; the tokens written here take
  // the field's.
  TokenBuffer convert;
  if (magic.kind == MagicKind::Converted) {
    if (field.with)
      convert = node_tokens(field.with->node);
    else
      quote_spanned(convert, field.ident.span(), magic.convert);
  }
  TokenBuffer written;
  // The parameter is shown at the field too, so that the whole expression
  // is; it still resolves at the call site, where it is declared.
  quote_spanned(
      written, field.ident.span(), magic.value,
      {{"input", IdentText{row_.param, SpanId::call_site_located_at(field.ident.span())}}, {"convert", convert}});
  return written;
}

void OuterDeriveImpl::supports_check(TokenBuffer& out) const {
  TokenBuffer shape;
  if (const auto* fields = std::get_if<options::DataShape>(&options_.supports))
    codegen::to_tokens(shape, *fields);
  else if (const auto* input = std::get_if<options::DeriveInputShapeSet>(&options_.supports))
    codegen::to_tokens(shape, *input);
  else
    return;
  const QuoteArgs args = {{"shape", shape}, {"input", IdentText{row_.param}}};
  if (!row_.supports_setup.empty()) quote(out, row_.supports_setup, args);
  TokenBuffer check;
  quote(check, row_.supports_check, args);
  if (any_runs_only_on_supported_shape())
    quote(out, "let __shape_ok = __errors.handle(#check).is_some();"_q, {{"check", check}});
  else
    quote(out, "__errors.handle(#check);"_q, {{"check", check}});
}

void OuterDeriveImpl::default_decl(TokenBuffer& out) const {
  // A list of attributes has no identifier to build a default from:
  // `from_ident` has set the container's default to the type's own, and
  // that is the default.
  if (!options_.base.from_ident || row_.input != DeriveInputKind::Node) {
    base_.fallback_decl(out);
    return;
  }
  // The conversion is written at the `from_ident` key, which rustc names
  // when the type cannot be made from the identifier.
  const SpanId key = base_.default_expression ? base_.default_expression->span : SpanId::call_site();
  TokenBuffer from;
  quote_spanned(from, key, "::quarvel::export::From::from(#input.ident.clone())"_q,
                {{"input", IdentText{row_.param, SpanId::call_site_located_at(key)}}});
  quote(out, "let __default: Self = #from;"_q, {{"from", from}});
}

}  // namespace quarvel::codegen
