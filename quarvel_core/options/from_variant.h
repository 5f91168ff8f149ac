// The options of the `FromVariant` derive: the outer options, the
// `supports` key (the shapes of the variant's fields), and the magic fields
// `discriminant` and `fields`.
#pragma once

#include <optional>

#include "options/imports.h"
#include "options/outer_from.h"
#include "options/shape.h"

namespace quarvel::options {

struct FromVariantOptions : OuterDerived {
  // The option key, tried before the outer keys.
  static constexpr std::string_view kSupports = "supports";
  // Magic fields, filled from the variant.
  static constexpr std::string_view kDiscriminantField = "discriminant";
  static constexpr std::string_view kFieldsField = "fields";

  std::optional<DataShape> supports;
  std::optional<syntax::Ident> discriminant;
  std::optional<syntax::Ident> fields;

  explicit FromVariantOptions(OuterFrom outer) : OuterDerived(std::move(outer)) {}

  [[nodiscard]] static Result<FromVariantOptions> make(const syntax::DeriveInput& input) {
    return build_outer_options<FromVariantOptions>(input);
  }

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item) {
    // supports(named, newtype, ...): the last one wins
    if (is_key(item, kSupports)) return set_last<DataShape>(supports, item);
    return base.parse_nested(item);
  }
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) {
    // discriminant: D, fields: F
    if (take_magic_field(field, kDiscriminantField, discriminant) || take_magic_field(field, kFieldsField, fields))
      return Unit{};
    return base.parse_field(field);
  }
};

}  // namespace quarvel::options
