// The one error value of the engine: a kind, a path of locations (outermost
// first, printed after " at " when there is no span) and an optional
// explicit span, one span as syn's `Spanned::span()` gives it for the node
// at fault (its first token tree). A collection of errors is the kind
// `Multiple`. Rendered as one compile error per leaf error.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "base/ids.h"
#include "error/imports.h"
#include "error/kind.h"
#include "syntax/parse_error.h"
#include "tokens/token.h"

namespace quarvel::syntax {
struct Path;
struct Expr;
struct Lit;
}  // namespace quarvel::syntax

namespace quarvel::error {

class Accumulator;

class Error {
 public:
  explicit Error(ErrorKind kind) : kind_(std::move(kind)) {}

  // Constructors: no span and no locations unless said otherwise.
  static Error custom(std::string_view message) { return Error(ErrorKind::custom(std::string(message))); }
  static Error duplicate_field(std::string_view name) { return Error(ErrorKind::duplicate_field(std::string(name))); }
  // The path's text by `path_to_string`.
  static Error duplicate_field_path(const syntax::Path& path);
  static Error missing_field(std::string_view name) { return Error(ErrorKind::missing_field(std::string(name))); }
  static Error unknown_field(std::string_view name) {
    return Error(ErrorKind::unknown_field(ErrorUnknownField(std::string(name))));
  }
  static Error unknown_field_with_alts(std::string_view name, const std::vector<std::string_view>& alts) {
    return Error(ErrorKind::unknown_field(ErrorUnknownField::with_alts(name, alts)));
  }
  static Error unknown_field_with_alts(std::string_view name, const std::vector<std::string>& alts);
  static Error unknown_field_path(const syntax::Path& path);
  static Error unknown_field_path_with_alts(const syntax::Path& path, const std::vector<std::string_view>& alts);
  static Error unsupported_format(std::string_view format) {
    return Error(ErrorKind::unexpected_format(std::string(format)));
  }
  static Error unexpected_type(std::string_view type) { return Error(ErrorKind::unexpected_type(std::string(type))); }
  static Error unknown_value(std::string_view value) { return Error(ErrorKind::unknown_value(std::string(value))); }
  // `unexpected_type` of the expression's kind name ("path", "call", ...),
  // at the expression.
  static Error unexpected_expr_type(const syntax::Expr& expr);
  // `unexpected_type` of the literal's kind name ("int", "string", ...), at
  // the literal.
  static Error unexpected_lit_type(const syntax::Lit& lit);
  // `unknown_value` of a string literal's decoded value, at the literal.
  static Error unknown_lit_str_value(const syntax::Lit& lit);
  static Error too_few_items(size_t min) { return Error(ErrorKind::too_few_items(min)); }
  static Error too_many_items(size_t max) { return Error(ErrorKind::too_many_items(max)); }
  static Error unsupported_shape(std::string_view observed) {
    return Error(ErrorKind::unsupported_shape(std::string(observed), std::nullopt));
  }
  static Error unsupported_shape_with_expected(std::string_view observed, std::string_view expected) {
    return Error(ErrorKind::unsupported_shape(std::string(observed), std::string(expected)));
  }
  // No errors abandons ("Can't deal with 0 errors"); one error is given back
  // unchanged; more become a `Multiple` in their order, without span or
  // locations.
  static Error multiple(std::vector<Error> errors);
  // A new, empty accumulator (defined in error/accumulator.h).
  static Accumulator accumulator();
  // A syntax-layer error: its message, at its span.
  static Error from_parse_error(const ParseError& error);

  const ErrorKind& kind() const { return kind_; }
  ErrorKind& kind() { return kind_; }
  const std::vector<std::string>& locations() const { return locations_; }

  // Sets the explicit span unless one is set: the innermost span wins. The
  // call site (the span of a node with no tokens) sets nothing, so that a
  // later real span can still be set and, without one, the locations stay
  // in the text.
  Error with_span(SpanId span) && {
    if (!span_ && !span.is_call_site()) span_ = span;
    return std::move(*this);
  }
  Error with_span(SpanId span) const& { return Error(*this).with_span(span); }
  // Any syntax node: its one span (see syntax::Node::span).
  template <typename Node>
    requires requires(const Node& n) {
      { n.span() } -> std::same_as<SpanId>;
    }
  Error with_span(const Node& node) && { return std::move(*this).with_span(node.span()); }
  bool has_span() const { return span_.has_value(); }
  std::optional<SpanId> explicit_span() const { return span_; }
  // The explicit span, or the call site.
  SpanId span() const { return span_.value_or(SpanId::call_site()); }

  // Puts `location` first in the location path.
  Error at(std::string_view location) &&;
  Error at(std::string_view location) const& { return Error(*this).at(location); }
  // The locations become `list` followed by the old ones.
  Error prepend_at(std::vector<std::string> list) &&;

  // Lets an unknown-field suggestion also consider `names` (the sibling
  // fields of a flattened field); the better suggestion stays. Errors of
  // other kinds are unchanged; a multiple error is walked.
  Error add_sibling_alts_for_unknown_field(const std::vector<std::string_view>& names) &&;

  // The number of leaf errors.
  size_t len() const;
  // One leaf, or a multiple of leaves each with its full location path.
  Error flatten() &&;
  // The leaves in order; a multiple's locations are prepended to each, its
  // own span is dropped, and each leaf keeps only its own.
  std::vector<Error> into_vec() &&;

  // Iteration: a multiple yields its direct children as stored, any other
  // error yields itself once.
  class IntoIter {
   public:
    explicit IntoIter(Error error);
    std::optional<Error> next();

   private:
    std::vector<Error> items_;
    size_t pos_ = 0;
  };
  IntoIter into_iter() && { return IntoIter(std::move(*this)); }

  // The display text: the kind's text, then " at " and the locations
  // joined with "/".
  std::string to_string() const;

  // The syntax-layer errors, one per leaf in order: a leaf with a span gives
  // the kind's text at that span, one without gives the full display at the
  // call site.
  std::vector<ParseError> to_parse_errors() &&;
  // One `::core::compile_error! { "..." }` per leaf, in order.
  TokenBuffer write_errors() &&;

 private:
  ErrorKind kind_;
  std::vector<std::string> locations_;
  std::optional<SpanId> span_;
};

// A value or an Error. Fallible engine functions return it.
template <typename T>
using Result = Expected<T, Error>;

// `Result<T>` holding `error`.
inline Unexpected<Error> fail(Error error) { return {std::move(error)}; }

}  // namespace quarvel::error
