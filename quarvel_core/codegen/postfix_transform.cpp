/*
 * Appends a call such as `.map(fix)` to `out`, whose last tokens must already be the result
 * expression.
 */
#include "codegen/field_gen.h"
#include "codegen/template_values.h"

namespace quarvel::codegen {

void to_tokens(TokenBuffer& out, const PostfixTransform& transform) {
  quote(out, ".#transformer(#function)"_q,
        {{"transformer", node_tokens(*transform.transformer)}, {"function", node_tokens(*transform.function)}});
}

}  // namespace quarvel::codegen
