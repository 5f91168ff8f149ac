/*
 * Writes `from_field` through the base class's `write_self_impl`, supplying just the signature and
 * the magic field initializers, with no branch on the struct's shape.
 */
#include "codegen/from_field.h"

#include "codegen/template_values.h"
#include "options/from_field.h"

namespace quarvel::codegen {

// The pointers refer into `options`, which must outlive this object; null means the option is
// absent.
FromFieldImpl::FromFieldImpl(const options::FromFieldOptions& options)
    : OuterDeriveImpl(options.base),
      ty_(options.ty ? &*options.ty : nullptr),
      vis_(options.vis ? &*options.vis : nullptr) {}

void FromFieldImpl::to_tokens(TokenBuffer& out) const {
  auto magic_inits = piece([&](TokenBuffer& o) {
    magic_init(o, ident_, "#input.ident.clone()"_q);
    magic_init(o, ty_, "#input.ty.clone()"_q);
    magic_init(o, vis_, "#input.vis.clone()"_q);
    attrs_init(o);
  });
  write_self_impl(out, "fn from_field(__field: &::quarvel::export::syn::Field) -> ::quarvel::Result<Self>"_q,
                  magic_inits);
}

}  // namespace quarvel::codegen
