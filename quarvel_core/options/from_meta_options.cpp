#include "options/from_meta_options.h"

#include "options/derive_keys.h"

namespace quarvel::options {

namespace {

// `from_word = f`, `from_none = f`: once, a callable.
Result<Unit> set_callable(std::optional<Callable>& slot, const syntax::Meta& item) {
  // Tested before the value is read, so in `from_word = f, from_word = g` the second item fails at
  // its key and `f` stays stored.
  if (slot) return fail(Error::duplicate_field_path(item.path).with_span(item.path));
  return set_once(slot, item);
}

}  // namespace

Result<FromMetaOptions> FromMetaOptions::make(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return propagate(core);
  Result<FromMetaOptions> built =
      build_options(Result<FromMetaOptions>(FromMetaOptions{std::move(*core), std::nullopt, std::nullopt}), input);
  // Positional fields are read as one inner value; (u8, u8) or () has
  // none. At the field list.
  if (has_positional_fields(input) && input.body.fields.fields.size() != 1)
    return with_error(std::move(built),
                      Error::custom("Multi-field tuples are not supported").with_span(input.body.fields));
  return built;
}

Result<Unit> FromMetaOptions::parse_nested(const syntax::Meta& item) {
  // from_word = path, from_word = || ...
  if (is_key(item, kFromWord)) return set_callable(from_word, item);
  // from_none = path, from_none = || ...
  if (is_key(item, kFromNone)) return set_callable(from_none, item);
  return suggest_container_key(base.parse_nested(item), derive_row(DeriveId::FromMeta));
}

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
  // The result points into this record, so the record must outlive it and stay in place.
  if (from_word) return {&*from_word, nullptr};
  // Unlike in `validate_body`, the value matters here: `word = false` gives no handler.
  if (base.data.is_enum())
    for (const InputVariant& variant : base.data.variants())
      if (variant.word && variant.word->value()) return {nullptr, &variant.ident};
  return {};
}

}  // namespace quarvel::options
