// The code-generation form of a default: where a field (or the container)
// takes its value from when it is not given. Plain data borrowed from the
// option records; the generator writes it as
//   Inherit  -> `__default.#ident`
//   Explicit -> `#path()`
//   Trait    -> `::quarvel::export::Default::default()`, every token spanned
//               at `span`
#pragma once

#include <cstdint>

#include "error/error.h"
#include "syntax/ast.h"

namespace quarvel::codegen {

struct DefaultExpression {
  enum class Kind : uint8_t { Inherit, Explicit, Trait };

  Kind kind = Kind::Trait;
  // Inherit: the field's identifier (the same-named field of the
  // container's default value).
  const syntax::Ident* ident = nullptr;
  // Explicit: the function called with no arguments.
  const syntax::Path* path = nullptr;
  // Trait: the span of the word that asked for the type's own default (the
  // `default` word, or the `skip` item, or the `from_ident` key).
  SpanRange span = SpanRange::call_site();

  static DefaultExpression inherit(const syntax::Ident& ident) {
    DefaultExpression d;
    d.kind = Kind::Inherit;
    d.ident = &ident;
    return d;
  }
  static DefaultExpression explicit_path(const syntax::Path& path) {
    DefaultExpression d;
    d.kind = Kind::Explicit;
    d.path = &path;
    return d;
  }
  static DefaultExpression trait(SpanRange span) {
    DefaultExpression d;
    d.kind = Kind::Trait;
    d.span = span;
    return d;
  }
};

}  // namespace quarvel::codegen
