#include "options/from_meta_options.h"

#include "codegen/tokens.h"

namespace quarvel {

namespace {

codegen::CallableTokens callable_tokens(const Callable& callable) {
  codegen::CallableTokens out;
  callable.to_tokens(out.tokens);
  out.span = callable.expr().span_start();
  return out;
}

// `from_word = ...` or `from_none = ...`, given once.
Result<Unit> set_callable(std::optional<Callable>& slot, const syntax::Meta& item) {
  if (slot) return fail(Error::duplicate_field_path(item.path).with_span(item.path));
  Result<Callable> value = from_meta<Callable>(item);
  if (!value) return fail(std::move(value).error());
  slot = std::move(*value);
  return Unit{};
}

}  // namespace

Result<FromMetaOptions> FromMetaOptions::make(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return fail(std::move(core).error());
  return build_options(Result<FromMetaOptions>(FromMetaOptions{std::move(*core), std::nullopt, std::nullopt}),
                       input);
}

Result<Unit> FromMetaOptions::parse_nested(const syntax::Meta& item) {
  // from_word = path_or_closure
  if (is_key(item, kFromWord)) return set_callable(from_word, item);
  // from_none = path_or_closure
  if (is_key(item, kFromNone)) return set_callable(from_none, item);
  return base.parse_nested(item);
}

void FromMetaOptions::validate_body(Accumulator& errors) const {
  base.validate_body(errors);
  const SpanRange word_span =
      from_word ? SpanRange(from_word->expr().span_start(), from_word->expr().span_end()) : SpanRange::call_site();
  if (base.data.is_struct()) {
    if (!from_word) return;
    const ast::Fields<InputField>& fields = base.data.fields();
    if (fields.is_unit()) {
      errors.push(Error::custom("`from_word` cannot be used on unit structs because it conflicts with the "
                                "generated impl")
                      .with_span(word_span));
    } else if (fields.is_newtype()) {
      errors.push(Error::custom("`from_word` cannot be used on newtype structs because the implementation is "
                                "entirely delegated to the inner type")
                      .with_span(word_span));
    }
    return;
  }
  // Every variant on which `word` is written, whatever its value.
  std::vector<const InputVariant*> words;
  for (const InputVariant& v : base.data.variants())
    if (v.word) words.push_back(&v);
  if (!words.empty() && from_word)
    errors.push(Error::custom("`from_word` cannot be used with an enum that also uses `word`").with_span(word_span));
  if (words.size() > 1) {
    for (const InputVariant* v : words)
      errors.push(Error::custom("`#[quarvel(word)]` can only be applied to one variant").with_span(v->word->span()));
  }
}

std::optional<codegen::CallableTokens> FromMetaOptions::effective_from_word() const {
  if (from_word) return callable_tokens(*from_word);
  if (!base.data.is_enum()) return std::nullopt;
  for (const InputVariant& v : base.data.variants()) {
    if (!v.word || !v.word->value()) continue;
    codegen::CallableTokens out;
    quote(out.tokens, "|| ::quarvel::export::Ok(Self::#variant)", {{"variant", codegen::node_tokens(v.ident)}});
    return out;
  }
  return std::nullopt;
}

codegen::FromMetaImpl FromMetaOptions::as_impl() const {
  std::optional<codegen::CallableTokens> none;
  if (from_none) none = callable_tokens(*from_none);
  return codegen::FromMetaImpl(as_trait_impl(base), effective_from_word(), std::move(none));
}

codegen::TraitImpl as_trait_impl(const Core& core) {
  codegen::TraitImpl out;
  out.ident = &core.ident;
  out.generics = &core.generics;
  if (core.data.is_struct()) {
    const ast::Fields<InputField>& fields = core.data.fields();
    std::vector<codegen::Field> records;
    records.reserve(fields.len());
    for (const InputField& f : fields) records.push_back(f.as_codegen_field());
    out.data = ast::Data<codegen::Variant, codegen::Field>::struct_of(
        ast::Fields<codegen::Field>(fields.style, std::move(records)));
  } else {
    std::vector<codegen::Variant> records;
    records.reserve(core.data.variants().size());
    for (const InputVariant& v : core.data.variants()) records.push_back(v.as_codegen_variant(core.ident));
    out.data = ast::Data<codegen::Variant, codegen::Field>::enum_of(std::move(records));
  }
  out.default_expression = core.as_codegen_default();
  out.post_transform = core.post_transform ? &*core.post_transform : nullptr;
  out.allow_unknown_fields = core.allow_unknown_fields.value_or(false);
  return out;
}

}  // namespace quarvel
