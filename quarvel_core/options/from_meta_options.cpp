#include "options/from_meta_options.h"

#include "options/derive_keys.h"

#include <algorithm>

namespace quarvel::options {

namespace {

// `from_word = f`, `from_none = f`: once, a callable.
Result<Unit> set_callable(std::optional<Callable>& slot, const syntax::Meta& item) {
  if (slot) return fail(Error::duplicate_field_path(item.path).with_span(item.path));
  return set_once(slot, item);
}

}  // namespace

Result<FromMetaOptions> FromMetaOptions::make(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return propagate(core);
  // A tuple struct of other than one field reads its values by position.
  return build_options(Result<FromMetaOptions>(FromMetaOptions{std::move(*core), std::nullopt, std::nullopt}), input);
}

Result<Unit> FromMetaOptions::parse_nested(const syntax::Meta& item) {
  // from_word = path, from_word = || ...
  if (is_key(item, kFromWord)) return set_callable(from_word, item);
  // from_none = path, from_none = || ...
  if (is_key(item, kFromNone)) return set_callable(from_none, item);
  return suggest_container_key(base.parse_nested(item), derive_row(DeriveId::FromMeta));
}

namespace {

// The fields of a tuple struct read by position have no name, so only the
// keys about their value apply; any other is refused at its item.
void check_tuple_field_keys(const ast::Fields<InputField>& fields, Accumulator& errors) {
  if (fields.style != ast::Style::Tuple || fields.is_newtype()) return;
  const std::string_view allowed[] = {InputField::kDefault, InputField::kMap, InputField::kAndThen, InputField::kBound};
  for (const InputField& f : fields) {
    for (const auto& [key, span] : f.keys_written) {
      if (std::find(std::begin(allowed), std::end(allowed), key) != std::end(allowed)) continue;
      // Appended piece by piece: GCC's -Wrestrict misreads `"`" + text`.
      std::string message(1, '`');
      message.append(key).append("` cannot be used on a field of a tuple struct, which is read by position");
      errors.push(Error::custom(message).with_span(span));
    }
  }
}

}  // namespace

void FromMetaOptions::validate_body(Accumulator& errors) const {
  base.validate_body(errors);
  if (base.data.is_enum()) {
    // A tuple variant is read by its one field; `A(u8, u8)` or `A()` has
    // none to read, unless it is skipped and never read.
    for (const InputVariant& variant : base.data.variants())
      if (ast::is_tuple(variant.data.style) && !variant.data.is_newtype() && !variant.skip.value_or(false))
        errors.push(Error::custom("Match arms aren't supported for tuple variants yet").with_span(variant.ident));
  }
  if (base.data.is_struct()) {
    check_tuple_field_keys(base.data.fields(), errors);
    if (!from_word) return;
    const ast::Fields<InputField>& fields = base.data.fields();
    if (fields.is_unit())
      errors.push(
          Error::custom("`from_word` cannot be used on unit structs because it conflicts with the generated impl")
              .with_span(from_word->expr()));
    else if (fields.is_newtype())
      errors.push(Error::custom("`from_word` cannot be used on newtype structs because the implementation is "
                                "entirely delegated to the inner type")
                      .with_span(from_word->expr()));
    return;
  }
  // `word` written at all counts here, whatever its value.
  std::vector<const SpannedValue<bool>*> words;
  for (const InputVariant& variant : base.data.variants())
    if (variant.word) words.push_back(&*variant.word);
  if (!words.empty() && from_word)
    errors.push(
        Error::custom("`from_word` cannot be used with an enum that also uses `word`").with_span(from_word->expr()));
  if (words.size() > 1)
    for (const SpannedValue<bool>* word : words)
      errors.push(Error::custom("`#[quarvel(word)]` can only be applied to one variant").with_span(word->span()));
}

EffectiveFromWord FromMetaOptions::effective_from_word() const {
  if (from_word) return {&*from_word, nullptr};
  if (base.data.is_enum())
    for (const InputVariant& variant : base.data.variants())
      if (variant.word && variant.word->value()) return {nullptr, &variant.ident};
  return {};
}

}  // namespace quarvel::options
