// What every derive's impl generator provides so that `wrap` can put its
// methods into an impl block: the trait, the bound given to the type
// parameters the fields use, and the model of the impl.
#pragma once

#include <string_view>

#include "codegen/imports.h"
#include "codegen/quote.h"
#include "codegen/trait_impl.h"
#include "syntax/ast.h"
#include "tokens/token.h"
#include "usage/ident_set.h"

namespace quarvel::codegen {

// `generics` with `bound` appended to the bounds of every type parameter in
// `applies_to`. Lifetimes, consts, other parameters and the where clause
// are left as written.
syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics, const IdentSet& applies_to);

class OuterFromImpl {
 public:
  virtual ~OuterFromImpl() = default;

  // The trait implemented, as a path, e.g. `::quarvel::FromDeriveInput`.
  virtual std::string_view trait_path() const = 0;
  virtual const TraitImpl& base() const = 0;
  // The bound added to the type parameters the fields use.
  virtual std::string_view trait_bound() const { return trait_path(); }

  // `#[automatically_derived] #[allow(...)] impl<..> Trait for Name<..>
  // where .. { #body }`
  void wrap(const QuoteArg& body, TokenBuffer& out) const;
};

}  // namespace quarvel::codegen
