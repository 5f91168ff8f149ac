#include "options/core.h"

#include "base/abandon.h"

namespace quarvel::options {

Result<Core> Core::start(const syntax::DeriveInput& input) {
  Result<ast::Data<InputVariant, InputField>> data = ast::Data<InputVariant, InputField>::try_empty_from(input.body);
  if (!data) return propagate(data);
  const RenameRule rule = data->is_enum() ? RenameRule::SnakeCase : RenameRule::None;
  return Core{.ident = input.ident,
              .generics = input.generics,
              .data = std::move(*data),
              .default_ = std::nullopt,
              .rename_all = rule,
              .post_transform = std::nullopt,
              .allow_unknown_fields = std::nullopt};
}

Result<Unit> Core::parse_nested(const syntax::Meta& item) { return at_item(apply(item), item); }

Result<Unit> Core::apply(const syntax::Meta& item) {
  // default, default = path, default = "path"
  if (is_key(item, kDefault)) return set_once(default_, item);
  // rename_all = "rule": the last one wins
  if (is_key(item, kRenameAll)) return set_last<RenameRule>(rename_all, item);
  // map = path, and_then = path
  if (is_key(item, kMap) || is_key(item, kAndThen)) return set_post_transform(post_transform, item);
  // bound = "T: Trait, ...": checked, then without effect
  if (is_key(item, kBound)) {
    Result<OwnedWherePredicates> predicates = from_meta::from_meta<OwnedWherePredicates>(item);
    if (!predicates) return propagate(predicates);
    return Unit{};
  }
  // allow_unknown_fields, allow_unknown_fields = bool
  if (is_key(item, kAllowUnknownFields)) return set_once(allow_unknown_fields, item);
  return fail(Error::unknown_field_path(item.path));
}

Result<Unit> Core::parse_variant(const syntax::Variant& variant) {
  Result<InputVariant> record = InputVariant::from_variant(variant, this);
  if (!record) return propagate(record);
  if (!data.is_enum()) {
    abandon("Core::parse_variant should never be called for a struct");
    return Unit{};
  }
  data.variants().push_back(std::move(*record));
  return Unit{};
}

Result<Unit> Core::parse_field(const syntax::Field& field) {
  Result<InputField> record = InputField::from_field(field, this);
  if (!record) return propagate(record);
  if (!data.is_struct() || data.fields().is_unit()) {
    abandon(data.is_struct() ? "Core::parse_field should not be called on unit"
                             : "Core::parse_field should never be called for an enum");
    return Unit{};
  }
  data.fields().fields.push_back(std::move(*record));
  return Unit{};
}

namespace {

// More than one flattened field in one field list: one error at each
// `flatten`. Only one of them could receive the unclaimed items.
void check_one_flatten(const ast::Fields<InputField>& fields, Accumulator& errors) {
  std::vector<const Flag*> flattened;
  for (const InputField& field : fields)
    if (field.flatten.is_present()) flattened.push_back(&field.flatten);
  if (flattened.size() < 2) return;
  for (const Flag* flag : flattened)
    errors.push(Error::custom("`#[quarvel(flatten)]` can only be applied to one field").with_span(flag->span()));
}

}  // namespace

void Core::validate_body(Accumulator& errors) const {
  if (data.is_struct()) return check_one_flatten(data.fields(), errors);
  // The fields of a struct-style variant are read like a struct's, so the
  // same rule holds in each variant.
  for (const InputVariant& variant : data.variants()) check_one_flatten(variant.data, errors);
}

}  // namespace quarvel::options
