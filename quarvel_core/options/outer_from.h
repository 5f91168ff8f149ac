// The options shared by the derives that read a node carrying attributes of
// its own (`FromDeriveInput`, `FromField`, `FromVariant`, `FromTypeParam`,
// `FromAttributes`): the container's core options plus which attributes
// the generated code reads (`attributes`), which it forwards
// (`forward_attrs`), `from_ident`, and the two fields of the user's type
// filled straight from the node, `ident` and `attrs`.
#pragma once

#include <optional>

#include "options/core.h"
#include "options/forward_attrs.h"
#include "options/forwarded_field.h"
#include "options/framework.h"
#include "options/imports.h"
#include "util/path_list.h"

namespace quarvel::options {

struct OuterFrom {
  // Option keys, tried in this order before the core keys.
  static constexpr std::string_view kAttributes = "attributes";
  static constexpr std::string_view kForwardAttrs = "forward_attrs";
  static constexpr std::string_view kFromIdent = "from_ident";
  // The fields of the user's type filled from the node itself.
  static constexpr std::string_view kIdentField = "ident";
  static constexpr std::string_view kAttrsField = "attrs";

  Core container;
  std::optional<syntax::Ident> ident;
  std::optional<ForwardedField> attrs;
  PathList attributes;
  std::optional<ForwardAttrsFilter> forward_attrs;
  bool from_ident = false;

  // Fails only where Core::start fails.
  [[nodiscard]] static Result<OuterFrom> start(const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  // A field named `ident` or `attrs` is taken here (its options for
  // `ident` are not read); every other field, and every positional one,
  // goes to the core options.
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field);
  // Struct bodies only: every variant is refused.
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return refuse_variant(variant); }
  // The core checks, then an `attrs` field without `forward_attrs`.
  void validate_body(Accumulator& errors) const;
};

// A field named `name` taken as a magic field of an outer derive: its
// identifier is kept in `slot` and no option field is made. Positional
// fields are never magic.
inline bool take_magic_field(const syntax::Field& field, std::string_view name, std::optional<syntax::Ident>& slot) {
  if (!field.ident || field.ident->name() != name) return false;
  slot = *field.ident;
  return true;
}

// A field named `name` read as a ForwardedField (its identifier and its
// `with` key) into `slot`, replacing an earlier one; none for any other
// field.
[[nodiscard]] std::optional<Result<Unit>> take_forwarded_field(const syntax::Field& field, std::string_view name,
                                                               std::optional<ForwardedField>& slot);

// What the records of the outer derives share: their OuterFrom, to which
// every item, field and check goes that the record does not take itself,
// and the refusal of enum variants.
struct OuterDerived {
  OuterFrom base;

  explicit OuterDerived(OuterFrom outer) : base(std::move(outer)) {}

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item) { return base.parse_nested(item); }
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) { return base.parse_field(field); }
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return refuse_variant(variant); }
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

// The option building of an outer derive's record R (constructible from
// its OuterFrom): started from the input, then its helper attributes, then
// its body.
template <typename R>
[[nodiscard]] Result<R> build_outer_options(const syntax::DeriveInput& input) {
  Result<OuterFrom> outer = OuterFrom::start(input);
  if (!outer) return propagate(outer);
  return build_options(Result<R>(R(std::move(*outer))), input);
}

}  // namespace quarvel::options
