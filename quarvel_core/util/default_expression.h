// The `default` option of a container or field.
#pragma once

#include <variant>

#include "from_meta.h"

namespace quarvel {

class DefaultExpression {
 public:
  // The field's value comes from the container's default instance.
  struct Inherit {};
  // A function called with no arguments.
  struct Explicit {
    OwnedPath path;
  };
  // The type's own default; the span of the `default` word, where errors
  // about a missing default implementation belong.
  struct Trait {
    SpanRange span;
  };

  DefaultExpression(Inherit v) : value_(v) {}
  DefaultExpression(Explicit v) : value_(std::move(v)) {}
  DefaultExpression(Trait v) : value_(v) {}
  static DefaultExpression explicit_path(OwnedPath path) { return Explicit{std::move(path)}; }

  bool is_inherit() const { return std::holds_alternative<Inherit>(value_); }
  bool is_explicit() const { return std::holds_alternative<Explicit>(value_); }
  bool is_trait() const { return std::holds_alternative<Trait>(value_); }
  const OwnedPath& path() const { return std::get<Explicit>(value_).path; }
  SpanRange trait_span() const { return std::get<Trait>(value_).span; }

 private:
  std::variant<Inherit, Explicit, Trait> value_;
};

template <>
struct FromMeta<DefaultExpression> : FromMetaDefaults<DefaultExpression> {
  static Result<DefaultExpression> from_meta(const syntax::Meta& item) {
    switch (item.kind) {
      // default
      case syntax::MetaKind::Path:
        return DefaultExpression(DefaultExpression::Trait{SpanRange(item.span_start(), item.span_end())});
      // default(...)
      case syntax::MetaKind::List: break;
      // default = path, default = "path"
      case syntax::MetaKind::NameValue:
        if (!item.value) break;
        return with_span(from_expr(*item.value), item);
    }
    return fail(Error::unsupported_format(item.kind == syntax::MetaKind::List ? "list" : "unknown").with_span(item));
  }
  static Result<DefaultExpression> from_expr(const syntax::Expr& expr) {
    Result<OwnedPath> path = FromMeta<OwnedPath>::from_expr(expr);
    if (!path) return fail(std::move(path).error());
    return DefaultExpression::explicit_path(std::move(*path));
  }
};

}  // namespace quarvel
