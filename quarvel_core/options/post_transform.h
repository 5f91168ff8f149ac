// `map = f` or `and_then = f` on a container or a field: a function applied
// to a successful conversion result, as the option gave it.
#pragma once

#include "options/imports.h"
#include "syntax/ast.h"

namespace quarvel::options {

struct PostTransform {
  // The key as the user wrote it: `map` or `and_then`.
  syntax::Ident transformer;
  // The function. A quoted path (`map = "a::b"`) is parsed into a buffer of
  // its own, which `function.tokens` keeps alive; a bare path points into
  // the input and `function.tokens` is empty.
  syntax::Owned<syntax::Path> function;
};

}  // namespace quarvel::options
