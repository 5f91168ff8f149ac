// The container-level options every derive shares: the identity and
// generics of the annotated type, its body with one option record per field
// or variant, and the container keys `default`, `rename_all`, `map`,
// `and_then`, `bound` and `allow_unknown_fields`. Items that a derive's own
// record does not know fall through to here.
#pragma once

#include <optional>

#include "ast/data.h"
#include "from_meta/rename_rule.h"
#include "options/framework.h"
#include "options/imports.h"
#include "options/input_field.h"
#include "options/input_variant.h"
#include "options/post_transform.h"
#include "syntax/ast.h"
#include "util/default_option.h"

namespace quarvel::options {

struct Core {
  // Option keys, tried in this order.
  static constexpr std::string_view kDefault = "default";
  static constexpr std::string_view kRenameAll = "rename_all";
  static constexpr std::string_view kMap = "map";
  static constexpr std::string_view kAndThen = "and_then";
  static constexpr std::string_view kBound = "bound";
  static constexpr std::string_view kAllowUnknownFields = "allow_unknown_fields";
  static constexpr std::string_view kKeys[] = {kDefault, kRenameAll, kMap, kAndThen, kBound, kAllowUnknownFields};

  syntax::Ident ident;
  syntax::Generics generics;
  // Shaped like the input's body; after the body is parsed, one record per
  // variant or field in source order.
  ast::Data<InputVariant, InputField> data;
  // `default`, or `from_ident` of the outer derives. Never `Inherit`.
  std::optional<DefaultOption> default_;
  // `snake_case` for an enum, names unchanged otherwise, until given.
  RenameRule rename_all = RenameRule::None;
  std::optional<PostTransform> post_transform;
  std::optional<bool> allow_unknown_fields;

  // Fails only for a union body ("Unions are not supported").
  [[nodiscard]] static Result<Core> start(const syntax::DeriveInput& input);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
  // Build the variant's or field's record with this container as parent
  // (its rename rule and default as they stand) and append it.
  [[nodiscard]] Result<Unit> parse_variant(const syntax::Variant& variant);
  [[nodiscard]] Result<Unit> parse_field(const syntax::Field& field);
  // More than one flattened field in the struct, or in one variant: one
  // error at each `flatten`. A field answering to the key of an earlier
  // one in the same list, or a variant to the name of an earlier variant:
  // "Key `{}` is already used by field `{}`", "Name `{}` is already used
  // by variant `{}`", at its `rename` or its name.
  void validate_body(Accumulator& errors) const;

 private:
  Result<Unit> apply(const syntax::Meta& item);
};

}  // namespace quarvel::options
