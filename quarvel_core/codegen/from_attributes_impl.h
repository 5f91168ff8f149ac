// The generator of `impl ::quarvel::FromAttributes`: the input is the
// attribute slice itself. A newtype struct hands the whole slice to its
// inner type; any other struct reads the attributes named by `attributes`
// and fills `attrs` and the option fields.
#pragma once

#include "codegen/outer_derive_impl.h"

namespace quarvel::options {
struct FromAttributesOptions;
}

namespace quarvel::codegen {

class FromAttributesImpl : public OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static FromAttributesImpl from_options(const options::FromAttributesOptions& options) {
    return FromAttributesImpl(options);
  }

  std::string_view trait_path() const override { return "::quarvel::FromAttributes"; }
  std::string_view param_name() const override { return "__di"; }
  // The parameter is the list of attributes.
  void attrs_accessor(TokenBuffer& out) const override;

  void to_tokens(TokenBuffer& out) const;

 private:
  explicit FromAttributesImpl(const options::FromAttributesOptions& options);
};

}  // namespace quarvel::codegen
