// The impl block around a derive's methods: the trait, the bound given to
// the type parameters the fields use, and the type with its generics.
#pragma once

#include <string_view>

#include "codegen/imports.h"
#include "codegen/quote.h"
#include "codegen/trait_impl.h"
#include "syntax/ast.h"
#include "tokens/token.h"
#include "usage/ident_set.h"

namespace quarvel::codegen {

// The bound added to the type parameters the fields use: the fields are
// read with FromMeta, whatever the trait.
inline constexpr std::string_view kFieldBound = "::quarvel::FromMeta";

// `generics` with `bound` appended to the bounds of every type parameter in
// `applies_to`. Lifetimes, consts, other parameters and the where clause
// are left as written.
syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics, const IdentSet& applies_to);

// `#[automatically_derived] #[allow(...)] impl<..> #trait_path for Name<..>
// where .. { #body }`, for the type of `model`.
void wrap(const TraitImpl& model, std::string_view trait_path, const QuoteArg& body, TokenBuffer& out);

}  // namespace quarvel::codegen
