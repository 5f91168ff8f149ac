// The options of the `FromAttributes` derive: the outer options alone. Its
// input is a plain list of attributes, so it must be told which to read.
#pragma once

#include "options/imports.h"
#include "options/outer_from.h"

namespace quarvel::options {

struct FromAttributesOptions : OuterDerived {
  explicit FromAttributesOptions(OuterFrom outer) : OuterDerived(std::move(outer)) {}

  // The outer options; then, unless the struct is a newtype (which hands
  // the whole list to its inner type), `attributes` must name something:
  // "FromAttributes without attributes collects nothing", at the call site.
  [[nodiscard]] static Result<FromAttributesOptions> make(const syntax::DeriveInput& input);

  // The input has no identifier to give a field named `ident`, so here it
  // is an option field like any other.
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) {
    if (field.ident && field.ident->name() == OuterFrom::kIdentField) return base.container.parse_field(field);
    return base.parse_field(field);
  }
};

}  // namespace quarvel::options
