// The options of an outer derive (`FromDeriveInput`, `FromField`,
// `FromVariant`, `FromTypeParam`, `FromAttributes`), read as its row says:
// the outer and core keys, its `supports` words, and its magic fields, the
// fields of the user's struct filled from the input rather than from
// attributes.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "options/derive_table.h"
#include "options/forwarded_field.h"
#include "options/imports.h"
#include "options/outer_from.h"
#include "options/shape.h"

namespace quarvel::options {

struct OuterDeriveOptions {
  static constexpr std::string_view kSupports = "supports";

  const DeriveRow* row;
  OuterFrom base;
  // `supports(...)`, of the kind of words the row takes; the last one wins.
  std::variant<std::monostate, DataShape, DeriveInputShapeSet> supports;
  // One per magic field of the row, in its order: the user's field of that
  // name (with its `with` for the fields that read one), when present.
  std::vector<std::optional<ForwardedField>> magic;

  // The record started from the input, its helper attributes, then its
  // body. For a plain list of attributes, unless the struct is a newtype
  // (which hands the whole list to its inner type), `attributes` must name
  // something: "FromAttributes without attributes collects nothing", at
  // the call site. A tuple struct is "Multi-field tuples are not
  // supported" where the row reads a newtype whole, else "Tuple structs
  // are not supported", at the field list; an enum without variants (whose
  // variants would each be refused) is "Core loop on enums isn't
  // supported", at its name.
  [[nodiscard]] static Result<OuterDeriveOptions> make(const DeriveRow& row, const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  // A field named as one of the row's magic fields is taken as that one
  // (positional fields never are); every other field is an option field.
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field);
  // Struct bodies only: every variant is refused.
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return refuse_variant(variant); }
  // The core checks, then an `attrs` field without `forward_attrs`.
  void validate_body(Accumulator& errors) const;

  // The user's field for the row's magic field `name`, or null.
  const ForwardedField* magic_field(std::string_view name) const;
  // The field that receives the forwarded attributes, or null.
  const ForwardedField* forwarded_field() const;
};

// The outer rows' own keys are the key read above, for a row with
// `supports` words, and none otherwise.
constexpr bool outer_rows_list_their_keys() {
  for (const DeriveRow& row : kDerives) {
    if (!row.is_outer()) continue;
    const bool supports = row.supports != SupportsWords::None;
    if (row.own_keys.size() != (supports ? 1u : 0u)) return false;
    if (supports && row.own_keys[0] != OuterDeriveOptions::kSupports) return false;
  }
  return true;
}
static_assert(outer_rows_list_their_keys());

}  // namespace quarvel::options
