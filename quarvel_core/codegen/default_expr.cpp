/*
 * Writes a `DefaultExpression` as Rust code and reports the span it belongs to. The kind decides
 * which member is read: `ident` for Inherit, `path` for Explicit, `span` for Trait; the pointer
 * for the chosen kind must be set.
 */
#include "codegen/field_gen.h"
#include "codegen/tokens.h"

namespace quarvel::codegen {

void to_tokens(TokenBuffer& out, const DefaultExpression& expr) {
  switch (expr.kind) {
    case DefaultExpression::Kind::Inherit:
      quote(out, "__default.#ident"_q, {{"ident", node_tokens(*expr.ident)}});
      return;
    case DefaultExpression::Kind::Explicit:
      // The call's parentheses carry the path's span, so a function of the
      // wrong type is reported at the path.
      quote_spanned(out, expr.path->span_start(), "#path()"_q, {{"path", node_tokens(*expr.path)}});
      return;
    case DefaultExpression::Kind::Trait:
      // Only the start of the range is used, the same span that `span_of` returns for this kind.
      quote_spanned(out, expr.span.start, "::quarvel::export::Default::default()"_q);
      return;
  }
}

SpanId span_of(const DefaultExpression& expr) {
  switch (expr.kind) {
    case DefaultExpression::Kind::Inherit: return expr.ident->span();
    case DefaultExpression::Kind::Explicit: return expr.path->span_start();
    case DefaultExpression::Kind::Trait: break;
  }
  return expr.span.start;
}

void DefaultDeclaration::to_tokens(TokenBuffer& out) const {
  TokenBuffer value;
  codegen::to_tokens(value, expr);
  quote(out, "let __default: Self = #expr;"_q, {{"expr", value}});
}

}  // namespace quarvel::codegen
