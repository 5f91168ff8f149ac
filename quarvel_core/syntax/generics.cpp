/*
 * Turns parsed generics back into tokens. The public writers share one bracket-and-comma helper
 * and differ in the callback that writes a parameter. Names, bounds, types and predicates are
 * copied by token range and keep their spans, while the punctuation between them is made afresh.
 * Bounds are read from each parameter's list, not from its source range, so one appended by
 * `add_type_param_bound` shows up in the output.
 */
#include "syntax/generics.h"

#include "syntax/node_text.h"

namespace quarvel::syntax {

namespace {

// Alone spacing keeps the mark apart from what follows: in `T: ::core::fmt::Debug` the bound's
// colon must not join the path's `::`.
void punct(TokenBuffer& out, char32_t ch, SpanId span = SpanId::call_site()) {
  out.push_punct(ch, Spacing::Alone, span);
}

void write_attrs(TokenBuffer& out, const std::vector<Attribute>& attrs) {
  for (const Attribute& a : attrs) write_tokens(out, a);
}

// The separator goes before every item but the first, so a trailing comma or `+` in the source is
// not reproduced.
template <typename T, typename F>
void write_joined(TokenBuffer& out, const std::vector<T>& items, char32_t sep, F&& write_one) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) punct(out, sep);
    write_one(items[i]);
  }
}

// `<`, the parameters written by `write_param`, `>`.
template <typename F>
void write_bracketed(TokenBuffer& out, const Generics& generics, F&& write_param) {
  if (generics.params.empty()) return;
  // Generics with parameters but an empty source range have no tokens to take spans from, so their
  // brackets fall back to the call site.
  SpanId open = generics.range.empty() ? SpanId::call_site() : generics.span_start();
  SpanId close = generics.range.empty() ? SpanId::call_site() : generics.span_end();
  punct(out, U'<', open);
  write_joined(out, generics.params, U',', write_param);
  punct(out, U'>', close);
}

}  // namespace

void write_generic_param(TokenBuffer& out, const GenericParam& param, ParamForm form) {
  // An impl's parameters carry no attributes: a helper attribute such as
  // `#[quarvel(skip)]` is only known on the item it was written on.
  const bool as_written = form == ParamForm::AsWritten;
  switch (param.kind) {
    case GenericParamKind::Lifetime: {
      const LifetimeParam& p = param.lifetime;
      if (as_written) write_attrs(out, p.attrs);
      write_tokens(out, p.lifetime);
      // The colon depends on the list alone: a parameter written `T:` with no bounds comes out as
      // `T`.
      if (!p.bounds.empty()) {
        punct(out, U':');
        write_joined(out, p.bounds, U'+', [&](const Lifetime& lt) { write_tokens(out, lt); });
      }
      break;
    }
    case GenericParamKind::Type: {
      const TypeParam& p = param.type;
      if (as_written) write_attrs(out, p.attrs);
      write_tokens(out, p.ident);
      if (!p.bounds.empty()) {
        punct(out, U':');
        write_joined(out, p.bounds, U'+', [&](const TypeParamBound& b) { write_tokens(out, b); });
      }
      if (as_written && p.default_type) {
        punct(out, U'=');
        write_tokens(out, *p.default_type);
      }
      break;
    }
    case GenericParamKind::Const: {
      const ConstParam& p = param.konst;
      if (as_written) write_attrs(out, p.attrs);
      // `const N: Type` as written, up to the default.
      const TokenIndex begin = p.attrs.empty() ? p.range.begin : p.attrs.back().range.end;
      write_tokens(out, TokenRange{p.range.buffer, begin, p.ty ? p.ty->range.end : p.ident.range.end});
      if (as_written && p.default_value) {
        punct(out, U'=');
        write_tokens(out, *p.default_value);
      }
      break;
    }
  }
}

void write_impl_generics(TokenBuffer& out, const Generics& generics) {
  write_bracketed(out, generics, [&](const GenericParam& p) { write_generic_param(out, p, ParamForm::Impl); });
}

void write_type_generics(TokenBuffer& out, const Generics& generics) {
  write_bracketed(out, generics, [&](const GenericParam& p) {
    switch (p.kind) {
      case GenericParamKind::Lifetime: write_tokens(out, p.lifetime.lifetime); break;
      case GenericParamKind::Type: write_tokens(out, p.type.ident); break;
      case GenericParamKind::Const: write_tokens(out, p.konst.ident); break;
    }
  });
}

void write_where_clause(TokenBuffer& out, const Generics& generics) {
  if (!generics.where_clause || generics.where_clause->predicates.empty()) return;
  const WhereClause& clause = *generics.where_clause;
  out.push_ident("where", clause.range.empty() ? SpanId::call_site() : clause.span_start());
  write_joined(out, clause.predicates, U',', [&](const WherePredicate& p) { write_tokens(out, p); });
}

void write_generics(TokenBuffer& out, const Generics& generics) {
  write_bracketed(out, generics, [&](const GenericParam& p) { write_generic_param(out, p, ParamForm::AsWritten); });
  write_where_clause(out, generics);
}

// The ranges must be set as well as the path, since writing a bound copies the tokens of its
// range.
TypeParamBound trait_bound(const Path& path) {
  TypeParamBound bound;
  bound.kind = TypeParamBoundKind::Trait;
  bound.range = path.range;
  bound.trait.range = path.range;
  bound.trait.path = path;
  return bound;
}

// Works on its by-value copy and returns it. Existing bounds are not compared, so adding `Clone`
// to `T: Clone` gives `T: Clone + Clone`. The parameter's own range stays as it was, so print the
// result with the writers above, not by that range.
Generics add_type_param_bound(Generics generics, const TypeParamBound& bound,
                              FunctionRef<bool(std::string_view)> applies_to) {
  for (GenericParam& p : generics.params) {
    if (p.kind != GenericParamKind::Type || !applies_to(p.type.ident.name())) continue;
    p.type.bounds.push_back(bound);
    p.type.has_colon = true;
  }
  return generics;
}

}  // namespace quarvel::syntax
