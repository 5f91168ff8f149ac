// The options of the `FromTypeParam` derive: the outer options and the
// magic fields `bounds` and `default` (unrelated to the container key
// `default`).
#pragma once

#include <optional>

#include "options/imports.h"
#include "options/outer_from.h"

namespace quarvel::options {

struct FromTypeParamOptions : OuterDerived {
  // Magic fields, filled from the type parameter.
  static constexpr std::string_view kBoundsField = "bounds";
  static constexpr std::string_view kDefaultField = "default";

  std::optional<syntax::Ident> bounds;
  std::optional<syntax::Ident> default_;

  explicit FromTypeParamOptions(OuterFrom outer) : OuterDerived(std::move(outer)) {}

  [[nodiscard]] static Result<FromTypeParamOptions> make(const syntax::DeriveInput& input) {
    return build_outer_options<FromTypeParamOptions>(input);
  }

  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) {
    // bounds: B, default: D
    if (take_magic_field(field, kBoundsField, bounds) || take_magic_field(field, kDefaultField, default_))
      return Unit{};
    return base.parse_field(field);
  }
};

}  // namespace quarvel::options
