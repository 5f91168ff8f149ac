// The generator of `impl ::quarvel::FromTypeParam`: reads the type
// parameter's attributes and fills the magic fields `ident`, `bounds`,
// `default` and `attrs` and the option fields.
#pragma once

#include "codegen/outer_derive_impl.h"

namespace quarvel::options {
struct FromTypeParamOptions;
}

namespace quarvel::codegen {

class FromTypeParamImpl : public OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static FromTypeParamImpl from_options(const options::FromTypeParamOptions& options) {
    return FromTypeParamImpl(options);
  }

  std::string_view trait_path() const override { return "::quarvel::FromTypeParam"; }
  std::string_view param_name() const override { return "__type_param"; }

  void to_tokens(TokenBuffer& out) const;

 private:
  explicit FromTypeParamImpl(const options::FromTypeParamOptions& options);

  const syntax::Ident* bounds_;
  const syntax::Ident* default_;
};

}  // namespace quarvel::codegen
