#include "base/abandon.h"
#include "codegen/field_gen.h"
#include "codegen/template_values.h"

namespace quarvel::codegen {

// The result points into `field`, which must outlive it.
std::optional<DefaultCode> DefaultCode::for_field(const options::InputField& field) {
  if (!field.default_) return std::nullopt;
  if (field.default_->is_inherit()) return inherit(field.ident);
  if (field.default_->is_explicit()) return explicit_path(field.default_->path().node);
  return trait(field.default_->trait_span());
}

std::optional<DefaultCode> DefaultCode::for_container(const options::Core& core) {
  if (!core.default_) return std::nullopt;
  if (core.default_->is_explicit()) return explicit_path(core.default_->path().node);
  if (core.default_->is_trait()) return trait(core.default_->trait_span());
  abandon("DefaultExpression::Inherit is not valid at container level");
  return std::nullopt;
}

void to_tokens(TokenBuffer& out, const DefaultCode& expr) {
  switch (expr.kind) {
    case DefaultCode::Kind::Inherit: quote(out, "__default.#ident"_q, {{"ident", node_tokens(*expr.ident)}}); return;
    case DefaultCode::Kind::Explicit:
      // The call's parentheses carry the path's span, so a function of the
      // wrong type is reported at the path.
      quote_spanned(out, expr.path->span_start(), "#path()"_q, {{"path", node_tokens(*expr.path)}});
      return;
    case DefaultCode::Kind::Trait: quote_spanned(out, expr.span, "::quarvel::export::Default::default()"_q); return;
  }
}

SpanId span_of(const DefaultCode& expr) {
  switch (expr.kind) {
    case DefaultCode::Kind::Inherit: return expr.ident->span();
    case DefaultCode::Kind::Explicit: return expr.path->span_start();
    // Trait has no node to ask, so its stored span is returned after the switch.
    case DefaultCode::Kind::Trait: break;
  }
  return expr.span;
}

void DefaultDeclaration::to_tokens(TokenBuffer& out) const {
  TokenBuffer value;
  // Qualified because the member `to_tokens` hides the free function of that name.
  codegen::to_tokens(value, expr);
  quote(out, "let __default: Self = #expr;"_q, {{"expr", value}});
}

}  // namespace quarvel::codegen
