#include "codegen/from_attributes_impl.h"

#include "codegen/template_values.h"
#include "options/from_attributes.h"

namespace quarvel::codegen {

FromAttributesImpl::FromAttributesImpl(const options::FromAttributesOptions& options) : OuterDeriveImpl(options.base) {
  // There is no identifier to build a default from: `from_ident` has set
  // the container's default to the type's own, and that is the default.
  from_ident_ = false;
  reads_newtypes_ = true;
}

void FromAttributesImpl::attrs_accessor(TokenBuffer& out) const { quote(out, "__di"_q); }

void FromAttributesImpl::to_tokens(TokenBuffer& out) const {
  const TokenBuffer ident = node_tokens(*base_.ident);
  if (base_.data.is_struct() && base_.data.fields().is_newtype()) {
    // The inner type reads the whole slice.
    wrap(piece([&](TokenBuffer& o) {
           quote(o,
                 "fn from_attributes(__di: &[::quarvel::export::syn::Attribute]) -> ::quarvel::Result<Self> {"
                 "  ::quarvel::export::Ok(#ident(::quarvel::FromAttributes::from_attributes(__di)?)) #post_transform"
                 "}"_q,
                 {{"ident", ident}, {"post_transform", piece([&](TokenBuffer& p) { base_.post_transform_call(p); })}});
         }),
         out);
    return;
  }
  wrap(piece([&](TokenBuffer& o) {
         TokenBuffer signature;
         quote(signature,
               "fn from_attributes(__di: &[::quarvel::export::syn::Attribute]) -> ::quarvel::Result<Self>"_q);
         conversion(o, signature, ident, piece([&](TokenBuffer& a) { attrs_init(a); }));
       }),
       out);
}

}  // namespace quarvel::codegen
