// The options of the `FromField` derive: the outer options and the magic
// fields `vis` and `ty`.
#pragma once

#include <optional>

#include "options/imports.h"
#include "options/outer_from.h"

namespace quarvel::options {

struct FromFieldOptions : OuterDerived {
  // Magic fields, filled from the field.
  static constexpr std::string_view kVisField = "vis";
  static constexpr std::string_view kTyField = "ty";

  std::optional<syntax::Ident> vis;
  std::optional<syntax::Ident> ty;

  explicit FromFieldOptions(OuterFrom outer) : OuterDerived(std::move(outer)) {}

  [[nodiscard]] static Result<FromFieldOptions> make(const syntax::DeriveInput& input) {
    return build_outer_options<FromFieldOptions>(input);
  }

  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) {
    // vis: V, ty: T
    if (take_magic_field(field, kVisField, vis) || take_magic_field(field, kTyField, ty)) return Unit{};
    return base.parse_field(field);
  }
};

}  // namespace quarvel::options
