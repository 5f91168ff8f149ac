// The code-generation form of `map = f` or `and_then = f`, borrowed from
// the option record: the generator appends `.map(f)` or `.and_then(f)` to a
// result expression.
#pragma once

#include "codegen/imports.h"
#include "options/post_transform.h"
#include "syntax/ast.h"

namespace quarvel::codegen {

struct PostfixTransform {
  // `map` or `and_then`, as the user wrote it.
  const syntax::Ident* transformer = nullptr;
  // The function applied to the result.
  const syntax::Path* function = nullptr;

  // Borrows from `option`.
  static PostfixTransform from_options(const options::PostTransform& option) {
    return PostfixTransform{&option.transformer, &option.function.node};
  }
};

}  // namespace quarvel::codegen
