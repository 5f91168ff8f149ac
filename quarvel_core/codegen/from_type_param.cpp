/*
 * Generates a type's `from_type_param` function: the constructor records which magic fields the
 * options name, and `to_tokens` turns those into initializers for `write_self_impl`.
 */
#include "codegen/from_type_param.h"

#include "codegen/template_values.h"
#include "options/from_type_param.h"

namespace quarvel::codegen {

// Null marks an absent option; otherwise the pointers reach into `options`, which must outlive
// this object.
FromTypeParamImpl::FromTypeParamImpl(const options::FromTypeParamOptions& options)
    : OuterDeriveImpl(options.base),
      bounds_(options.bounds ? &*options.bounds : nullptr),
      default_(options.default_ ? &*options.default_ : nullptr) {}

void FromTypeParamImpl::to_tokens(TokenBuffer& out) const {
  auto magic_inits = piece([&](TokenBuffer& o) {
    magic_init(o, ident_, "#input.ident.clone()"_q);
    // Iterating syn's punctuated list by value drops the `+` separators, leaving just the bounds.
    magic_init(o, bounds_, "#input.bounds.clone().into_iter().collect::<Vec<_>>()"_q);
    magic_init(o, default_, "#input.default.clone()"_q);
    attrs_init(o);
  });
  write_self_impl(out,
                  "fn from_type_param(__type_param: &::quarvel::export::syn::TypeParam) -> ::quarvel::Result<Self>"_q,
                  magic_inits);
}

}  // namespace quarvel::codegen
