// The generator of `impl ::quarvel::FromDeriveInput`: a newtype struct
// hands the whole input to its inner type; any other struct reads the
// input's attributes, checks its shape against `supports`, and fills the
// magic fields `ident`, `generics`, `vis`, `attrs` and `data` and the
// option fields.
#pragma once

#include "codegen/outer_derive_impl.h"

namespace quarvel::options {
struct FdiOptions;
struct DeriveInputShapeSet;
}  // namespace quarvel::options

namespace quarvel::codegen {

class FromDeriveInputImpl : public OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static FromDeriveInputImpl from_options(const options::FdiOptions& options) { return FromDeriveInputImpl(options); }

  std::string_view trait_path() const override { return "::quarvel::FromDeriveInput"; }
  std::string_view param_name() const override { return "__di"; }

  void to_tokens(TokenBuffer& out) const;

 private:
  explicit FromDeriveInputImpl(const options::FdiOptions& options);

  const syntax::Ident* generics_;
  const syntax::Ident* vis_;
  const options::ForwardedField* data_;
  const options::DeriveInputShapeSet* supports_;
};

}  // namespace quarvel::codegen
