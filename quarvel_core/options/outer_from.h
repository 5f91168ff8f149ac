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

  // The keys above, else the core keys. Fields, variants and the checks of
  // the body are the record's (OuterDeriveOptions), which reads this one.
  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
};

}  // namespace quarvel::options
