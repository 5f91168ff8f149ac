/*
 * Writes the statements that create `__errors` and finish it, where `?` makes the generated
 * function return early if finishing gives an error.
 */
#include "codegen/error.h"

#include "codegen/template_values.h"

namespace quarvel::codegen {

void ErrorDeclaration::to_tokens(TokenBuffer& out) const {
  quote(out, "let mut __errors = ::quarvel::Error::accumulator();"_q);
}

void ErrorCheck::to_tokens(TokenBuffer& out) const {
  if (!location) {
    quote(out, "__errors.finish()?;"_q);
    return;
  }
  quote(out, "__errors.finish().map_err(|e| e.at(#loc))?;"_q, {{"loc", str_lit(*location)}});
}

}  // namespace quarvel::codegen
