#include "options/input_variant.h"

#include "options/core.h"

namespace quarvel::options {

Result<InputVariant> InputVariant::from_variant(const syntax::Variant& variant, const Core* parent) {
  InputVariant record;
  record.ident = variant.ident;
  record.data = ast::Fields<InputField>::empty_from(variant.fields);
  // The variant's own options, then every one of its fields: all of their
  // errors are reported together, in source order.
  Accumulator errors;
  read_attributes(record, variant.attrs, errors);
  for (const syntax::Field& field : variant.fields.fields)
    if (std::optional<InputField> built = errors.handle(InputField::from_field(field, parent)))
      record.data.fields.push_back(std::move(*built));
  Result<InputVariant> parsed = std::move(errors).finish_with(std::move(record));
  if (!parsed || !parent) return parsed;
  return std::move(*parsed).with_inherited(*parent);
}

Result<Unit> InputVariant::parse_nested(const syntax::Meta& item) { return at_item(apply(item), item); }

Result<Unit> InputVariant::apply(const syntax::Meta& item) {
  // rename = "name"
  if (is_key(item, kRename)) {
    if (Result<Unit> r = set_once(attribute_name, item); !r) return r;
    rename_span = util::value_span(item);
    return Unit{};
  }
  // skip, skip = bool
  if (is_key(item, kSkip)) return set_once(skip, item);
  // word, word = bool: on a unit variant only
  if (is_key(item, kWord)) {
    if (word) return duplicate(item);
    if (!data.is_unit())
      return fail(Error::custom("Unexpected field: `word`. `#[quarvel(word)]` can only be applied to a unit variant"));
    return set_once(word, item);
  }
  return fail(Error::unknown_field_path_with_alts(item.path, {std::begin(kKeys), std::end(kKeys)}));
}

InputVariant InputVariant::with_inherited(const Core& parent) && {
  if (!attribute_name) attribute_name = apply_to_variant(parent.rename_all, ident.name());
  if (!allow_unknown_fields) allow_unknown_fields = parent.allow_unknown_fields.value_or(false);
  return std::move(*this);
}

}  // namespace quarvel::options
