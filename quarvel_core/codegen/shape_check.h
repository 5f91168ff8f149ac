// The code of the `supports(...)` shape sets: a `options::DataShape` as an
// expression of the runtime's `ShapeSet`, and a `options::DeriveInputShapeSet` as
// the function `__validate_body` that checks a whole body at the user's
// compile time.
#pragma once

#include "codegen/imports.h"
#include "options/shape.h"
#include "tokens/token.h"

namespace quarvel::codegen {

// `::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named, ...])`
void to_tokens(TokenBuffer& out, const options::DataShape& shape);

// `fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> { ... }`
void to_tokens(TokenBuffer& out, const options::DeriveInputShapeSet& shapes);

}  // namespace quarvel::codegen
