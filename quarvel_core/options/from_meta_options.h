// The options of the `FromMeta` derive: the container's core options, its
// fields or variants, and the keys `from_word` (what the type is when
// written as a bare word) and `from_none` (what it is when absent).
#pragma once

#include <optional>

#include "options/core.h"
#include "options/derive_table.h"
#include "options/framework.h"
#include "options/imports.h"
#include "syntax/ast.h"
#include "util/callable.h"

namespace quarvel::options {

// The word handler the generated impl uses: the `from_word` key as given,
// or else the first variant whose `word` option is true (written as the
// closure `|| ::quarvel::export::Ok(Self::#variant)`), or none.
struct EffectiveFromWord {
  const Callable* callable = nullptr;
  const syntax::Ident* word_variant = nullptr;

  bool present() const { return callable != nullptr || word_variant != nullptr; }
};

struct FromMetaOptions {
  // Option keys, tried in this order before the core keys.
  static constexpr std::string_view kFromWord = "from_word";
  static constexpr std::string_view kFromNone = "from_none";

  Core base;
  std::optional<Callable> from_word;
  std::optional<Callable> from_none;

  // The core options started from the input, its helper attributes, then
  // its body. Positional fields other than one are "Multi-field tuples are
  // not supported", at the field list.
  [[nodiscard]] static Result<FromMetaOptions> make(const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field) { return base.parse_field(field); }
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant) { return base.parse_variant(variant); }
  // The core checks, then: a tuple variant of other than one field that is
  // not skipped ("Match arms aren't supported for tuple variants yet", at
  // the variant); `from_word` on a unit or newtype struct, or beside a
  // `word` variant; `word` on more than one variant.
  void validate_body(Accumulator& errors) const;

  EffectiveFromWord effective_from_word() const;
};

// The row of the derive lists the same keys, for suggestions.
static_assert(derive_row(DeriveId::FromMeta).own_keys.size() == 2 &&
              derive_row(DeriveId::FromMeta).own_keys[0] == FromMetaOptions::kFromWord &&
              derive_row(DeriveId::FromMeta).own_keys[1] == FromMetaOptions::kFromNone);

}  // namespace quarvel::options
