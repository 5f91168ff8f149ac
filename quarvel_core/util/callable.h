// A function given by path (`with = my_fn`) or as a closure
// (`map = |v| v + 1`), kept as written.
#pragma once

#include "from_meta/from_meta.h"
#include "syntax/node_text.h"
#include "util/imports.h"

namespace quarvel::util {

class Callable {
 public:
  // `expr` must be a path or closure expression.
  explicit Callable(syntax::Expr expr) : expr_(std::move(expr)) {}

  const syntax::Expr& expr() const { return expr_; }
  // The expression's own tokens, unchanged.
  void to_tokens(TokenBuffer& out) const { syntax::write_tokens(out, expr_); }

 private:
  syntax::Expr expr_;
};

}  // namespace quarvel::util

namespace quarvel::from_meta {

// A path or a closure, also inside the invisible group a declarative macro
// puts around a `$f:path` or `$f:expr` it was given (the callable is then
// its content); anything else, a string included, is "Unexpected type
// `{}`" at the expression.
template <>
struct FromMeta<util::Callable> : FromMetaDefaults<util::Callable> {
  static Result<util::Callable> from_expr(const syntax::Expr& value) {
    const syntax::Expr& expr = look_through_groups(value);
    if (expr.kind == syntax::ExprKind::Path || expr.kind == syntax::ExprKind::Closure) return util::Callable(expr);
    return fail(Error::unexpected_expr_type(expr));
  }
};

}  // namespace quarvel::from_meta
