// The option record of one field: its identity and type, and what its own
// `#[quarvel(...)]` attributes say about how it is filled. One is made for
// every field of a struct body and of every enum variant.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/data.h"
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

// The where-predicates of a `bound` option, one entry per occurrence.
using Bounds = std::vector<OwnedWherePredicates>;
// The names of `alias` options, one entry per occurrence.
using Aliases = std::vector<SpannedValue<std::string>>;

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
  static constexpr std::string_view kBound = "bound";
  static constexpr std::string_view kAlias = "alias";
  static constexpr std::string_view kPositional = "positional";
  static constexpr std::string_view kKeys[] = {kRename,   kDefault, kWith,  kSkip,  kMap,       kAndThen,
                                               kMultiple, kFlatten, kBound, kAlias, kPositional};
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
  // `bound`: replaces the bounds inferred from this field's type.
  std::optional<Bounds> bound;
  // `alias = "name"`, each occurrence in order, with the span of its
  // string: other names the field answers to, untouched by `rename_all`.
  Aliases aliases;
  // `positional`: the field also takes the next of the values written
  // before any named item.
  Flag positional;
  // Every key applied, in order, with its item's span: what a field of a
  // tuple struct, which has no name, may not take is reported there.
  std::vector<std::pair<std::string_view, SpanId>> keys_written;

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

// `bound = "T: Trait, ..."` into `slot`, for containers and fields: each
// occurrence adds its predicates; `bound = ""` adds none but still counts.
[[nodiscard]] Result<Unit> add_bound(std::optional<Bounds>& slot, const syntax::Meta& item);

// `alias = "name"` into `aliases`, for fields and variants.
[[nodiscard]] Result<Unit> add_alias(Aliases& aliases, const syntax::Meta& item);

// The names that one field list or one enum answers to, each with the
// element that answers to it. Two elements' own names are checked by the
// container (`Core::validate_body`); an alias that repeats a name could
// never be matched, and is refused at the alias as the container refuses a
// name: "Key `{}` is already used by field `{}`" for fields, "Name `{}` is
// already used by variant `{}`" for variants.
class NameSet {
 public:
  // `label` and `element`: "Key" and "field", or "Name" and "variant".
  NameSet(std::string_view label, std::string_view element) : label_(label), element_(element) {}

  void insert(std::string_view name, std::string owner);
  void check_aliases(const Aliases& aliases, const std::string& owner, Accumulator& errors);

 private:
  // The element that answers to `name`, if one does.
  const std::string* owner_of(std::string_view name) const;

  std::string_view label_;
  std::string_view element_;
  std::vector<std::pair<std::string_view, std::string>> seen_;
};

// The names of a field list, skipped and flattened fields left out.
void check_unique_names(const ast::Fields<InputField>& fields, Accumulator& errors);

// A `positional` field that is also skipped, `multiple` or read `with` a
// function: one error at its `positional`.
void check_positional(const ast::Fields<InputField>& fields, Accumulator& errors);

}  // namespace quarvel::options
