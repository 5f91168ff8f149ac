#include "codegen/outer_from_impl.h"

#include "base/abandon.h"
#include "codegen/template_values.h"
#include "syntax/generics.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"

namespace quarvel::codegen {

syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics, const IdentSet& applies_to) {
  if (generics.params.empty()) return generics;
  // For `P<T, U: Clone>` with just `T` in `applies_to`, `T` gains the bound and `U: Clone` stays
  // as it is.
  return syntax::add_type_param_bound(std::move(generics), syntax::trait_bound(bound),
                                      [&](std::string_view ident) { return applies_to.count(ident) > 0; });
}

namespace {

// The impl block of `trait_path` for the type `ident` with `generics` (its
// bounds as they are to be written), or with an empty `trait_path` the
// inherent impl of the functions a wide struct is read with.
void write_impl(const syntax::Ident& ident, const syntax::Generics& generics, std::string_view trait_path,
                const QuoteArg& body, TokenBuffer& out) {
  TokenBuffer impl_generics, type_generics, where_clause;
  syntax::write_impl_generics(impl_generics, generics);
  syntax::write_type_generics(type_generics, generics);
  syntax::write_where_clause(where_clause, generics);
  TokenBuffer trait;
  if (!trait_path.empty()) quote(trait, trait_path);
  // Named, as the values refer to them.
  const NodeTokens name = node_tokens(ident);
  const QuoteArgs args = {
      {"impl_generics", impl_generics}, {"trait", trait}, {"ident", name}, {"type_generics", type_generics},
      {"where_clause", where_clause},   {"body", body}};
  if (trait_path.empty()) {
    quote(out,
          "#[automatically_derived]"
          "#[allow(clippy::type_complexity)]"
          "impl #impl_generics #ident #type_generics #where_clause { #body }"_q,
          args);
    return;
  }
  quote(out,
        "#[automatically_derived]"
        "#[allow(clippy::manual_unwrap_or_default)]"
        "impl #impl_generics #trait for #ident #type_generics #where_clause { #body }"_q,
        args);
}

}  // namespace

void wrap(const TraitImpl& model, std::string_view trait_path, const QuoteArg& body, TokenBuffer& out) {
  // The bound is a path of our own, parsed from its text; the generics
  // that receive it point into this buffer while the header is written.
  ParseResult<TokenBuffer> bound_tokens = lex_at(kFieldBound, SpanId::call_site());
  if (!bound_tokens) return abandon("quarvel internal error: the trait bound does not lex");
  ParseResult<syntax::Path> bound = syntax::parse_all(Cursor(*bound_tokens), &syntax::parse_path);
  if (!bound) return abandon("quarvel internal error: the trait bound does not parse");
  syntax::Generics generics = compute_impl_bounds(*bound, *model.generics, model.used_type_params());
  // The `bound` options' predicates follow the type's own where clause.
  const std::vector<const syntax::WherePredicate*> predicates = model.bound_predicates();
  if (!predicates.empty()) {
    if (!generics.where_clause) generics.where_clause.emplace();
    for (const syntax::WherePredicate* p : predicates) generics.where_clause->predicates.push_back(*p);
  }
  write_impl(*model.ident, generics, trait_path, body, out);
  // The functions a wide struct is read with, in an inherent impl with the
  // same generics and bounds, so that they see what the trait's method
  // sees.
  TokenBuffer helpers;
  model.helpers(helpers);
  if (!helpers.empty()) write_impl(*model.ident, generics, {}, helpers, out);
}

void method_signature(const options::DeriveRow& row, TokenBuffer& out) {
  TokenBuffer param_type;
  // A parameter type such as `&::quarvel::export::syn::Field` is several tokens and has to be
  // lexed; the method and parameter names are single identifiers, so `IdentText` is enough.
  quote(param_type, row.param_type);
  quote(out, "fn #method(#param: #param_type) -> ::quarvel::Result<Self>"_q,
        {{"method", IdentText{row.method}}, {"param", IdentText{row.param}}, {"param_type", param_type}});
}

void stand_in_impl(const options::DeriveRow& row, const syntax::DeriveInput& input, TokenBuffer& out) {
  if (row.trait_path.empty()) return;
  write_impl(input.ident, input.generics, row.trait_path, piece([&](TokenBuffer& o) {
               if (row.method.empty()) return;
               TokenBuffer signature;
               method_signature(row, signature);
               quote(o, "#signature { loop {} }"_q, {{"signature", signature}});
             }),
             out);
  // The outer derives' extraction is there too, reading nothing.
  if (!row.is_outer()) return;
  write_impl(input.ident, input.generics, "::quarvel::extract::ExtractAttributes",
             piece([](TokenBuffer& o) { quote(o, "const ATTRIBUTES: &'static [&'static str] = &[];"_q); }), out);
}

}  // namespace quarvel::codegen
