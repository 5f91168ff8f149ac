// The generator of `impl ::quarvel::FromVariant`: reads the variant's
// attributes, checks its fields' shape against `supports`, and fills the
// magic fields `ident`, `discriminant`, `attrs` and `fields` and the option
// fields.
#pragma once

#include "codegen/outer_derive_impl.h"

namespace quarvel::options {
struct FromVariantOptions;
struct DataShape;
}  // namespace quarvel::options

namespace quarvel::codegen {

class FromVariantImpl : public OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static FromVariantImpl from_options(const options::FromVariantOptions& options) { return FromVariantImpl(options); }

  std::string_view trait_path() const override { return "::quarvel::FromVariant"; }
  std::string_view param_name() const override { return "__variant"; }

  void to_tokens(TokenBuffer& out) const;

 private:
  explicit FromVariantImpl(const options::FromVariantOptions& options);

  const syntax::Ident* discriminant_;
  const syntax::Ident* fields_;
  const options::DataShape* supports_;
};

}  // namespace quarvel::codegen
