#include "options/core.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/abandon.h"
#include "base/function_ref.h"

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
              .allow_unknown_fields = std::nullopt,
              .bound = std::nullopt};
}

Result<Unit> Core::parse_nested(const syntax::Meta& item) { return at_item(apply(item), item); }

Result<Unit> Core::apply(const syntax::Meta& item) {
  // default, default = path, default = "path"
  if (is_key(item, kDefault)) return set_once(default_, item);
  // rename_all = "rule": the last one wins
  if (is_key(item, kRenameAll)) return set_last<RenameRule>(rename_all, item);
  // map = path, and_then = path
  if (is_key(item, kMap) || is_key(item, kAndThen)) return set_post_transform(post_transform, item);
  // bound = "T: Trait, ...": repeated keys add up
  if (is_key(item, kBound)) return add_bound(bound, item);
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

// The name an element answers to, with its source position.
struct Answer {
  std::string_view name;
  size_t index;
};

// Calls `report(later, first)` for each element that answers to a name an
// earlier one answers to, in source order. Sorted, so that a wide struct
// costs n log n.
void for_each_taken_name(std::vector<Answer> answers, FunctionRef<void(size_t later, size_t first)> report) {
  std::stable_sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) { return a.name < b.name; });
  std::vector<std::pair<size_t, size_t>> taken;
  for (size_t i = 1, first = 0; i < answers.size(); ++i) {
    if (answers[i].name != answers[first].name)
      first = i;
    else
      taken.emplace_back(answers[i].index, answers[first].index);
  }
  std::sort(taken.begin(), taken.end());
  for (const auto& [later, first] : taken) report(later, first);
}

// Two fields answering to one key: the first would take every item of
// that key and the second never be set. Skipped and flattened fields
// answer to none. At the later field's `rename`, else its name.
void check_distinct_keys(const ast::Fields<InputField>& fields, Accumulator& errors) {
  if (!fields.is_struct()) return;
  std::vector<Answer> answers;
  for (size_t i = 0; i < fields.len(); ++i) {
    const InputField& f = fields.fields[i];
    if ((f.skip && f.skip->value()) || f.flatten.is_present() || !f.attribute_name) continue;
    answers.push_back({*f.attribute_name, i});
  }
  for_each_taken_name(std::move(answers), [&](size_t later, size_t first) {
    const InputField& f = fields.fields[later];
    errors.push(Error::custom("Key `" + *f.attribute_name + "` is already used by field `" +
                              fields.fields[first].ident.text() + "`")
                    .with_span(f.rename_span.value_or(f.ident.span())));
  });
}

// The same for the names of an enum's variants, skipped ones aside.
void check_distinct_names(const std::vector<InputVariant>& variants, Accumulator& errors) {
  std::vector<Answer> answers;
  for (size_t i = 0; i < variants.size(); ++i) {
    const InputVariant& v = variants[i];
    if (v.skip.value_or(false) || !v.attribute_name) continue;
    answers.push_back({*v.attribute_name, i});
  }
  for_each_taken_name(std::move(answers), [&](size_t later, size_t first) {
    const InputVariant& v = variants[later];
    errors.push(Error::custom("Name `" + *v.attribute_name + "` is already used by variant `" +
                              variants[first].ident.text() + "`")
                    .with_span(v.rename_span.value_or(v.ident.span())));
  });
}

}  // namespace

void Core::validate_body(Accumulator& errors) const {
  if (data.is_struct()) {
    check_one_flatten(data.fields(), errors);
    check_distinct_keys(data.fields(), errors);
    check_positional(data.fields(), errors);
    return check_unique_names(data.fields(), errors);
  }
  check_distinct_names(data.variants(), errors);
  // The fields of a struct-style variant are read like a struct's, so the
  // same rules hold in each variant.
  for (const InputVariant& variant : data.variants()) {
    check_one_flatten(variant.data, errors);
    check_distinct_keys(variant.data, errors);
    check_positional(variant.data, errors);
    check_unique_names(variant.data, errors);
  }
  NameSet names("Name", "variant");
  auto answers = [](const InputVariant& v) { return !v.skip.value_or(false); };
  for (const InputVariant& v : data.variants())
    if (answers(v) && v.attribute_name) names.insert(*v.attribute_name, v.ident.text());
  for (const InputVariant& v : data.variants())
    if (answers(v)) names.check_aliases(v.aliases, v.ident.text(), errors);
}

}  // namespace quarvel::options
