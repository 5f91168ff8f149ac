// The option-reading framework every option record shares. A record only
// says what to do with one option item (`parse_nested`), one field
// (`parse_field`) and one variant (`parse_variant`), and which cross-field
// rules hold (`validate_body`); the framework fixes which attributes are
// read, in which order items, fields and variants are visited, and gathers
// every error so that one run reports every problem it can find.
//
// Only helper attributes whose path is exactly the identifier `quarvel` are
// read; all other attributes are left alone.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ast/nested_meta.h"
#include "error/accumulator.h"
#include "error/error.h"
#include "from_meta/from_meta.h"
#include "options/imports.h"
#include "syntax/ast.h"

namespace quarvel::options {

// The success of an operation that gives no value.
using Unit = std::monostate;

inline constexpr std::string_view kHelperAttribute = "quarvel";

// `#[quarvel(...)]`: the path is exactly the single identifier `quarvel`
// (no leading `::`, one segment, no arguments).
inline bool is_helper_attribute(const syntax::Attribute& attr) { return attr.path().is_ident(kHelperAttribute); }

// A record that reads helper attributes: it applies one option item or
// returns one error, located at the item.
template <typename R>
concept ParseAttribute = requires(R& record, const syntax::Meta& item) {
  { record.parse_nested(item) } -> std::same_as<Result<Unit>>;
};

// A record that walks a body: one call per field or variant, then the
// cross-element checks, which push into the pass's accumulator.
template <typename R>
concept ParseData = requires(R& record, const R& view, const syntax::Field& field, const syntax::Variant& variant,
                             Accumulator& errors) {
  { record.parse_field(field) } -> std::same_as<Result<Unit>>;
  { record.parse_variant(variant) } -> std::same_as<Result<Unit>>;
  view.validate_body(errors);
};

// The items of one helper attribute. Its contents must be a meta list: the
// error of each malformed element goes into `errors`, and the elements
// around it are read still. An attribute that is not in list form
// (`#[quarvel]`, `#[quarvel = ..]`) is "Wasn't able to parse: `{}`", naming
// the attribute as written, at its path, and has no items.
[[nodiscard]] std::vector<NestedMeta> helper_attribute_items(const syntax::Attribute& attr, Accumulator& errors);

// A literal standing directly in a helper attribute (`#[quarvel("x")]`):
// "Wasn't able to parse: `{}`" at the literal.
Error literal_item(const NestedMeta& item);

// Applies the items of one helper attribute to `target`, in order; a
// failing item does not stop the later ones. All errors of this attribute
// come back as one.
template <ParseAttribute R>
[[nodiscard]] Result<Unit> parse_attr(const syntax::Attribute& attr, R& target) {
  Accumulator errors;
  for (const NestedMeta& item : helper_attribute_items(attr, errors)) {
    if (item.is_lit())
      errors.push(literal_item(item));
    else
      errors.handle(target.parse_nested(item.meta()));
  }
  return std::move(errors).finish();
}

// Applies every helper attribute of a node to `record`, in source order,
// pushing each attribute's errors into `errors`. Several helper attributes
// act as one: a key given in two of them is a duplicate. An item that fails
// leaves its option unset, so the record stays usable for the steps after.
template <ParseAttribute R>
void read_attributes(R& record, const std::vector<syntax::Attribute>& attrs, Accumulator& errors) {
  for (const syntax::Attribute& attr : attrs)
    if (is_helper_attribute(attr)) errors.handle(parse_attr(attr, record));
}

template <ParseAttribute R>
[[nodiscard]] Result<R> parse_attributes(R record, const std::vector<syntax::Attribute>& attrs) {
  Accumulator errors;
  read_attributes(record, attrs, errors);
  return std::move(errors).finish_with(std::move(record));
}

// The refusal of the records that take struct bodies only: every variant
// is "Unexpected meta-item format `enum variant`" at the variant.
[[nodiscard]] Result<Unit> refuse_variant(const syntax::Variant& variant);

// Walks a body: every field of a struct (named or positional; a unit struct
// has none) or every variant of an enum, in declaration order, then
// `validate_body` once, whatever the earlier steps found.
template <ParseData R>
[[nodiscard]] Result<R> parse_body(R record, const syntax::Body& body) {
  Accumulator errors;
  switch (body.kind) {
    case syntax::BodyKind::Struct:
      for (const syntax::Field& field : body.fields.fields) errors.handle(record.parse_field(field));
      break;
    case syntax::BodyKind::Enum:
      for (const syntax::Variant& variant : body.variants) errors.handle(record.parse_variant(variant));
      break;
    case syntax::BodyKind::Union:
      // Refused when the record was started.
      abandon("internal error: a union body reached parse_body");
  }
  std::as_const(record).validate_body(errors);
  return std::move(errors).finish_with(std::move(record));
}

// A derive's option building: the record started from the derive input,
// then its helper attributes, then its body. Only a failed start ends the
// chain; the body is walked whatever the container's options gave, so one
// expansion reports the container's errors and then every field's and
// variant's, in source order. A container option that failed is left
// unset, and the fields read on with its default.
template <typename R>
  requires ParseAttribute<R> && ParseData<R>
[[nodiscard]] Result<R> build_options(Result<R> started, const syntax::DeriveInput& input) {
  if (!started) return started;
  Accumulator errors;
  R record = std::move(*started);
  read_attributes(record, input.attrs, errors);
  std::optional<R> walked = errors.handle(parse_body(std::move(record), input.body));
  if (!walked) return fail(Error::multiple(std::move(errors).into_inner()));
  return std::move(errors).finish_with(std::move(*walked));
}

// What building gave, with one more error found beside it: the errors of
// a failed build come first.
template <typename R>
[[nodiscard]] Result<R> with_error(Result<R> built, Error error) {
  Accumulator errors;
  (void)errors.handle(std::move(built));
  errors.push(std::move(error));
  return fail(Error::multiple(std::move(errors).into_inner()));
}

// A struct of positional fields, `struct S(A, B);` or `struct S();`.
inline bool has_positional_fields(const syntax::DeriveInput& input) {
  return input.body.kind == syntax::BodyKind::Struct && input.body.fields.style == syntax::FieldsStyle::Unnamed;
}

// ----------------------------------------------- helpers of parse_nested

// Whether the item's path is exactly the identifier `key`.
inline bool is_key(const syntax::Meta& item, std::string_view key) { return item.path.is_ident(key); }

// Locates an error at the option item that caused it (an error that has a
// span keeps it).
inline Result<Unit> at_item(Result<Unit> result, const syntax::Meta& item) {
  return with_span(std::move(result), item);
}

inline Result<Unit> duplicate(const syntax::Meta& item) { return fail(Error::duplicate_field_path(item.path)); }

// `key = value` for a key that may be given once: a repeated key is a
// duplicate (its value is not read), else the value is converted by T's
// conversion and stored.
template <typename T>
[[nodiscard]] Result<Unit> set_once(std::optional<T>& slot, const syntax::Meta& item) {
  if (slot) return duplicate(item);
  Result<T> value = from_meta::from_meta<T>(item);
  if (!value) return propagate(value);
  slot = std::move(*value);
  return Unit{};
}

// `key = value` for a key whose last occurrence wins: the value is
// converted by T's conversion and replaces the stored one; on error the
// stored value stays.
template <typename T, typename Slot>
[[nodiscard]] Result<Unit> set_last(Slot& slot, const syntax::Meta& item) {
  Result<T> value = from_meta::from_meta<T>(item);
  if (!value) return propagate(value);
  slot = std::move(*value);
  return Unit{};
}

}  // namespace quarvel::options
