// The options of the `FromDeriveInput` derive: the outer options, the
// `supports` key, and the magic fields `vis`, `generics` and `data`.
#pragma once

#include <optional>

#include "options/forwarded_field.h"
#include "options/imports.h"
#include "options/outer_from.h"
#include "options/shape.h"

namespace quarvel::options {

struct FdiOptions : OuterDerived {
  // The option key, tried before the outer keys.
  static constexpr std::string_view kSupports = "supports";
  // Magic fields, filled from the derive input.
  static constexpr std::string_view kVisField = "vis";
  static constexpr std::string_view kGenericsField = "generics";
  static constexpr std::string_view kDataField = "data";

  std::optional<syntax::Ident> vis;
  std::optional<syntax::Ident> generics;
  // The `data` field with its own `with` key.
  std::optional<ForwardedField> data;
  std::optional<DeriveInputShapeSet> supports;

  explicit FdiOptions(OuterFrom outer) : OuterDerived(std::move(outer)) {}

  [[nodiscard]] static Result<FdiOptions> make(const syntax::DeriveInput& input) {
    return build_outer_options<FdiOptions>(input);
  }

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field);
};

}  // namespace quarvel::options
