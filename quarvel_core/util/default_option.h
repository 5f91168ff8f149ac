// The `default` option of a container or field.
#pragma once

#include "base/abandon.h"
#include "from_meta/from_meta.h"
#include "util/imports.h"

namespace quarvel::util {

class DefaultOption {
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
    SpanId span;
  };

  DefaultOption(Inherit) : kind_(Kind::Inherit) {}
  DefaultOption(Explicit v) : kind_(Kind::Explicit), path_(std::move(v.path)) {}
  DefaultOption(Trait v) : kind_(Kind::Trait), span_(v.span) {}
  static DefaultOption explicit_path(OwnedPath path) { return Explicit{std::move(path)}; }

  bool is_inherit() const { return kind_ == Kind::Inherit; }
  bool is_explicit() const { return kind_ == Kind::Explicit; }
  bool is_trait() const { return kind_ == Kind::Trait; }
  const OwnedPath& path() const {
    if (!is_explicit()) abandon("DefaultExpression::path called on a default without a path");
    return path_;
  }
  SpanId trait_span() const {
    if (!is_trait()) abandon("DefaultExpression::trait_span called on a default that is not the trait's");
    return span_;
  }

 private:
  // A tag and the members of every form rather than a std::variant, which
  // costs far more compile time; the members of the other forms are empty.
  enum class Kind { Inherit, Explicit, Trait };
  Kind kind_;
  OwnedPath path_;  // Explicit
  SpanId span_;     // Trait
};

}  // namespace quarvel::util

namespace quarvel::from_meta {

template <>
struct FromMeta<util::DefaultOption> : FromMetaDefaults<util::DefaultOption> {
  static Result<util::DefaultOption> from_meta(const syntax::Meta& item) {
    switch (item.kind) {
      // default
      case syntax::MetaKind::Path: return util::DefaultOption(util::DefaultOption::Trait{item.span()});
      // default(...)
      case syntax::MetaKind::List: break;
      // default = path, default = "path"
      case syntax::MetaKind::NameValue:
        if (!item.value) break;
        return with_span(from_expr(*item.value), item);
    }
    return fail(Error::unsupported_format(item.kind == syntax::MetaKind::List ? "list" : "unknown").with_span(item));
  }
  static Result<util::DefaultOption> from_expr(const syntax::Expr& expr) {
    Result<OwnedPath> path = FromMeta<OwnedPath>::from_expr(expr);
    if (!path) return propagate(path);
    return util::DefaultOption::explicit_path(std::move(*path));
  }
};

}  // namespace quarvel::from_meta
