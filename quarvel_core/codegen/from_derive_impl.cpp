/*
 * Writes `from_derive_input` in one of two forms. A newtype struct gets a single delegating
 * expression and returns early. The rest goes through the base class's `conversion`, which
 * receives the signature, the magic field initializers and the shape check as separate pieces.
 * Those pieces depend on the pointers set by the constructor, which stay null for whatever the
 * options leave out.
 */
#include "codegen/from_derive_impl.h"

#include "codegen/shape_check.h"
#include "codegen/template_values.h"
#include "options/from_derive.h"

namespace quarvel::codegen {

FromDeriveInputImpl::FromDeriveInputImpl(const options::FdiOptions& options)
    : OuterDeriveImpl(options.base),
      generics_(options.generics ? &*options.generics : nullptr),
      vis_(options.vis ? &*options.vis : nullptr),
      data_(options.data ? &*options.data : nullptr),
      supports_(options.supports ? &*options.supports : nullptr) {
  reads_newtypes_ = true;
}

void FromDeriveInputImpl::to_tokens(TokenBuffer& out) const {
  const TokenBuffer ident = node_tokens(*base_.ident);
  const auto post_transform = piece([&](TokenBuffer& o) { base_.post_transform_call(o); });
  if (base_.data.is_struct() && base_.data.fields().is_newtype()) {
    // The inner type reads the whole input.
    wrap(piece([&](TokenBuffer& o) {
           quote(o,
                 "fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self> {"
                 "  ::quarvel::export::Ok(#ident(::quarvel::FromDeriveInput::from_derive_input(__di)?)) #post_transform"
                 "}"_q,
                 {{"ident", ident}, {"post_transform", post_transform}});
         }),
         out);
    return;
  }
  auto magic_inits = piece([&](TokenBuffer& o) {
    magic_init(o, ident_, "#input.ident.clone()"_q);
    magic_init(o, generics_, "::quarvel::FromGenerics::from_generics(&#input.generics)?"_q);
    magic_init(o, vis_, "#input.vis.clone()"_q);
    attrs_init(o);
    if (!data_) return;
    // The `with` function keeps its own span; the tokens written here take
    // the field's.
    TokenBuffer convert;
    if (data_->with) {
      convert = node_tokens(data_->with->node);
    } else {
      quote_spanned(convert, data_->ident.span(), "::quarvel::ast::Data::try_from"_q);
    }
    // With `with = f` this writes `f(&#input.data)?`, otherwise
    // `::quarvel::ast::Data::try_from(&#input.data)?`. The `?` makes a failed conversion leave the
    // generated function at once instead of joining `__errors`.
    magic_init(o, &data_->ident, "#convert(&#input.data)?"_q, convert);
  });
  auto supports_check = piece([&](TokenBuffer& o) {
    if (!supports_) return;
    // The qualified name is needed because the member `to_tokens` hides the namespace's free
    // functions here. The call written next goes through `__errors.handle`, so a wrong shape is
    // collected and does not end the function by itself.
    codegen::to_tokens(o, *supports_);
    quote(o, "__errors.handle(__validate_body(&__di.data));"_q);
  });
  wrap(piece([&](TokenBuffer& o) {
         TokenBuffer signature;
         quote(signature,
               "fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self>"_q);
         conversion(o, signature, ident, magic_inits, supports_check);
       }),
       out);
}

}  // namespace quarvel::codegen
