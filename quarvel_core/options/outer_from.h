// The keys shared by the derives that read a node carrying attributes of
// its own (`FromDeriveInput`, `FromField`, `FromVariant`, `FromTypeParam`,
// `FromAttributes`): the container's core options plus which attributes
// the generated code reads (`attributes`), which it forwards
// (`forward_attrs`), and `from_ident`. The fields of the user's type filled
// straight from the node are the magic fields of each derive's row
// (`outer_derive_options.h`).
#pragma once

#include <optional>

#include "options/core.h"
#include "options/forward_attrs.h"
#include "options/framework.h"
#include "options/imports.h"
#include "util/path_list.h"

namespace quarvel::options {

struct OuterFrom {
  // Option keys, tried in this order before the core keys.
  static constexpr std::string_view kAttributes = "attributes";
  static constexpr std::string_view kForwardAttrs = "forward_attrs";
  static constexpr std::string_view kFromIdent = "from_ident";
  static constexpr std::string_view kKeys[] = {kAttributes, kForwardAttrs, kFromIdent};

  Core container;
  PathList attributes;
  std::optional<ForwardAttrsFilter> forward_attrs;
  bool from_ident = false;

  // Fails only where Core::start fails.
  [[nodiscard]] static Result<OuterFrom> start(const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  // Every field, and every positional one, is an option field.
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) { return container.parse_field(field); }
  // Struct bodies only: every variant is refused.
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return refuse_variant(variant); }
  void validate_body(Accumulator& errors) const { container.validate_body(errors); }
};

}  // namespace quarvel::options
