/*
 * Generates a type's `from_variant` function from borrowed options, building the field
 * initializers and an optional shape check as separate token pieces that `write_self_impl`
 * receives together.
 */
#include "codegen/from_variant_impl.h"

#include "codegen/shape_check.h"
#include "codegen/template_values.h"
#include "options/from_variant.h"

namespace quarvel::codegen {

// `options` must outlive this object, since each non-null pointer aims inside it.
FromVariantImpl::FromVariantImpl(const options::FromVariantOptions& options)
    : OuterDeriveImpl(options.base),
      discriminant_(options.discriminant ? &*options.discriminant : nullptr),
      fields_(options.fields ? &*options.fields : nullptr),
      supports_(options.supports ? &*options.supports : nullptr) {}

void FromVariantImpl::to_tokens(TokenBuffer& out) const {
  auto magic_inits = piece([&](TokenBuffer& o) {
    magic_init(o, ident_, "#input.ident.clone()"_q);
    // The discriminant is stored with its `=`; only the expression is kept.
    magic_init(o, discriminant_, "#input.discriminant.as_ref().map(|(_, expr)| expr.clone())"_q);
    attrs_init(o);
    // The `?` makes the generated function return at once on failure, without going through
    // `__errors`.
    magic_init(o, fields_, "::quarvel::ast::Fields::try_from(&#input.fields)?"_q);
  });
  auto supports_check = piece([&](TokenBuffer& o) {
    // Without `supports` the piece stays empty, so no shape is checked.
    if (!supports_) return;
    TokenBuffer shape;
    // The qualifier is required: a plain `to_tokens` would find the one-argument member, which
    // hides the namespace's function.
    codegen::to_tokens(shape, *supports_);
    quote(o, "__errors.handle(#shape.check(&__variant.fields));"_q, {{"shape", shape}});
  });
  write_self_impl(out, "fn from_variant(__variant: &::quarvel::export::syn::Variant) -> ::quarvel::Result<Self>"_q,
                  magic_inits, supports_check);
}

}  // namespace quarvel::codegen
