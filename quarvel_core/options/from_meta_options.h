// The options of the `FromMeta` derive: the container's core options and
// the two keys `from_word` (what the type is when written as a bare word)
// and `from_none` (what it is when absent), with the rules that tie them
// to the shape of the type.
#pragma once

#include <optional>

#include "codegen/from_meta_impl.h"
#include "codegen/trait_impl.h"
#include "options/core.h"
#include "util/callable.h"

namespace quarvel {

struct FromMetaOptions {
  // Option keys, tried in this order before the core keys.
  static constexpr std::string_view kFromWord = "from_word";
  static constexpr std::string_view kFromNone = "from_none";

  Core base;
  std::optional<Callable> from_word;
  std::optional<Callable> from_none;

  // The record, or every problem found in the derive input's options.
  [[nodiscard]] static Result<FromMetaOptions> make(const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) { return base.parse_field(field); }
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return base.parse_variant(variant); }
  void validate_body(Accumulator& errors) const;

  // The effective word handler: the `from_word` key, else for an enum the
  // first variant whose `word` is true, as `|| Ok(Self::Variant)`.
  std::optional<codegen::CallableTokens> effective_from_word() const;

  codegen::FromMetaImpl as_impl() const;
  // The whole `impl ::quarvel::FromMeta`.
  void to_tokens(TokenBuffer& out) const { as_impl().to_tokens(out); }
};

// The model of the impl, made from the container's options: each field and
// variant as its code-generation record.
codegen::TraitImpl as_trait_impl(const Core& core);

}  // namespace quarvel
