// The option record of one enum variant: its identity, its fields (each an
// InputField) and what its own `#[quarvel(...)]` attributes say.
#pragma once

#include <optional>
#include <string>

#include "ast/data.h"
#include "options/framework.h"
#include "options/imports.h"
#include "options/input_field.h"
#include "syntax/ast.h"
#include "util/spanned_value.h"

namespace quarvel::options {

struct Core;

struct InputVariant {
  // Option keys, tried in this order.
  static constexpr std::string_view kRename = "rename";
  static constexpr std::string_view kSkip = "skip";
  static constexpr std::string_view kWord = "word";
  static constexpr std::string_view kKeys[] = {kRename, kSkip, kWord};

  syntax::Ident ident;
  // `rename`, or the container's variant rule applied by `with_inherited`.
  std::optional<std::string> attribute_name;
  // The value of `rename`, where the name was given.
  std::optional<SpanId> rename_span;
  // The variant's fields with the style of its field list.
  ast::Fields<InputField> data;
  std::optional<bool> skip;
  // `word` or `word = bool`, with its span; unit variants only.
  std::optional<SpannedValue<bool>> word;
  // No variant key sets it; the container's setting is inherited.
  std::optional<bool> allow_unknown_fields;

  // The variant's helper attributes, then its fields in order, each built
  // with `parent`; the errors of all of them come back together.
  [[nodiscard]] static Result<InputVariant> from_variant(const syntax::Variant& variant, const Core* parent);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);

  // The container's variant rename rule (unless `rename` was given) and its
  // `allow_unknown_fields`.
  InputVariant with_inherited(const Core& parent) &&;

 private:
  Result<Unit> apply(const syntax::Meta& item);
};

}  // namespace quarvel::options
