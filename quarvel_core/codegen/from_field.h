// The generator of `impl ::quarvel::FromField`: reads the field's
// attributes and fills the magic fields `ident`, `ty`, `vis` and `attrs`
// and the option fields.
#pragma once

#include "codegen/outer_derive_impl.h"

namespace quarvel::options {
struct FromFieldOptions;
}

namespace quarvel::codegen {

class FromFieldImpl : public OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static FromFieldImpl from_options(const options::FromFieldOptions& options) { return FromFieldImpl(options); }

  std::string_view trait_path() const override { return "::quarvel::FromField"; }
  std::string_view param_name() const override { return "__field"; }

  void to_tokens(TokenBuffer& out) const;

 private:
  explicit FromFieldImpl(const options::FromFieldOptions& options);

  const syntax::Ident* ty_;
  const syntax::Ident* vis_;
};

}  // namespace quarvel::codegen
