#include "codegen/from_type_param.h"

#include "codegen/tokens.h"
#include "options/from_type_param.h"

namespace quarvel::codegen {

FromTypeParamImpl::FromTypeParamImpl(const FromTypeParamOptions& options)
    : OuterDeriveImpl(options.base),
      bounds_(options.bounds ? &*options.bounds : nullptr),
      default_(options.default_ ? &*options.default_ : nullptr) {}

void FromTypeParamImpl::to_tokens(TokenBuffer& out) const {
  auto magic_inits = piece([&](TokenBuffer& o) {
    magic_init(o, ident_, "#input.ident.clone()");
    magic_init(o, bounds_, "#input.bounds.clone().into_iter().collect::<Vec<_>>()");
    magic_init(o, default_, "#input.default.clone()");
    attrs_init(o);
  });
  wrap(piece([&](TokenBuffer& o) {
         TokenBuffer signature, ctor;
         quote(signature,
               "fn from_type_param(__type_param: &::quarvel::export::syn::TypeParam) -> ::quarvel::Result<Self>");
         quote(ctor, "Self");
         conversion(o, signature, ctor, magic_inits);
       }),
       out);
}

}  // namespace quarvel::codegen
