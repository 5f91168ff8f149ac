// The option record of one field: its identity and type, and what its own
// `#[quarvel(...)]` attributes say about how it is filled. One is made for
// every field of a struct body and of every enum variant.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "options/framework.h"
#include "options/imports.h"
#include "options/post_transform.h"
#include "syntax/ast.h"
#include "util/callable.h"
#include "util/default_option.h"
#include "util/flag.h"
#include "util/spanned_value.h"

namespace quarvel::options {

struct Core;

struct InputField {
  // Option keys, tried in this order.
  static constexpr std::string_view kRename = "rename";
  static constexpr std::string_view kDefault = "default";
  static constexpr std::string_view kWith = "with";
  static constexpr std::string_view kSkip = "skip";
  static constexpr std::string_view kMap = "map";
  static constexpr std::string_view kAndThen = "and_then";
  static constexpr std::string_view kMultiple = "multiple";
  static constexpr std::string_view kFlatten = "flatten";
  static constexpr std::string_view kKeys[] = {kRename, kDefault, kWith, kSkip, kMap, kAndThen, kMultiple, kFlatten};
  // The identifier of a positional field.
  static constexpr std::string_view kUnnamed = "__unnamed";

  // The field's identifier; `__unnamed` at the call site for a positional
  // field, whose token `ident_tokens` keeps alive.
  syntax::Ident ident;
  std::shared_ptr<const TokenBuffer> ident_tokens;
  // `rename`, or the container's rule applied by `with_inherited`.
  std::optional<std::string> attribute_name;
  // The value of `rename`, where the name was given.
  std::optional<SpanId> rename_span;
  syntax::Type ty;
  std::optional<DefaultOption> default_;
  std::optional<Callable> with;
  std::optional<PostTransform> post_transform;
  std::optional<SpannedValue<bool>> skip;
  std::optional<bool> multiple;
  Flag flatten;

  // A record with nothing set.
  static InputField make(syntax::Ident ident, syntax::Type ty);
  // The field's identifier (or `__unnamed`) and type, then its helper
  // attributes; with a parent, the inherited name and default.
  [[nodiscard]] static Result<InputField> from_field(const syntax::Field& field, const Core* parent);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);

  // The container's rename rule (unless `rename` was given) and default:
  // the field's own default stays; else a container default makes it
  // `Inherit`; else a true `skip` makes it the type's own default at the
  // span of `skip`.
  InputField with_inherited(const Core& parent) &&;

 private:
  Result<Unit> apply(const syntax::Meta& item);
  Result<Unit> apply_flatten(const syntax::Meta& item);
};

// `map = f` or `and_then = f` into `slot`, for containers and fields. When
// a transform is set already its value is not read: the same key again is a
// duplicate, the other key "Options `{new}` and `{existing}` are mutually
// exclusive".
[[nodiscard]] Result<Unit> set_post_transform(std::optional<PostTransform>& slot, const syntax::Meta& item);

}  // namespace quarvel::options
