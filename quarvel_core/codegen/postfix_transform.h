// `map = f` or `and_then = f` on a container or a field: a function applied
// to a successful conversion result. Option parsing makes it; code
// generation appends `.map(f)` or `.and_then(f)` to a result expression.
#pragma once

#include <utility>

#include "syntax/ast.h"

namespace quarvel::codegen {

struct PostfixTransform {
  // The key as the user wrote it: `map` or `and_then`.
  syntax::Ident transformer;
  // The function. A quoted path (`map = "a::b"`) is parsed into a buffer of
  // its own, which `function.tokens` keeps alive; a bare path points into
  // the input and `function.tokens` is empty.
  syntax::Owned<syntax::Path> function;

  static PostfixTransform make(syntax::Ident transformer, syntax::Owned<syntax::Path> function) {
    return PostfixTransform{std::move(transformer), std::move(function)};
  }
};

}  // namespace quarvel::codegen
