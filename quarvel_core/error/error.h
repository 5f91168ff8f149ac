// The one error value of the engine: a kind and an optional explicit span,
// one span as syn's `Spanned::span()` gives it for the node at fault (its
// first token tree). A collection of errors is the kind `Multiple`.
// Rendered as one compile error per leaf error. The engine holds the kinds
// it reports about its own options; the runtime's `Error` has these and the
// rest that generated code builds (missing fields, item counts, shapes,
// location paths).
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
  static Error unknown_field(std::string_view name) {
    return Error(ErrorKind::unknown_field(ErrorUnknownField(std::string(name))));
  }
  static Error unknown_field_with_alts(std::string_view name, const std::vector<std::string_view>& alts) {
    return Error(ErrorKind::unknown_field(ErrorUnknownField::with_alts(name, alts)));
  }
  static Error unknown_field_path(const syntax::Path& path);
  static Error unknown_field_path_with_alts(const syntax::Path& path, const std::vector<std::string_view>& alts);
  static Error unsupported_format(std::string_view format) {
    return Error(ErrorKind::unexpected_format(std::string(format)));
  }
  static Error unexpected_type(std::string_view type) { return Error(ErrorKind::unexpected_type(std::string(type))); }
  static Error unknown_value(std::string_view value) { return Error(ErrorKind::unknown_value(std::string(value))); }
  // `unknown_value` with ". Did you mean `{}`?" when one of `alts` is close
  // by the did-you-mean rule.
  static Error unknown_value_with_alts(std::string_view value, const std::vector<std::string_view>& alts);
  // `unexpected_type` of the expression's kind name ("path", "call", ...),
  // at the expression.
  static Error unexpected_expr_type(const syntax::Expr& expr);
  // `unexpected_type` of the literal's kind name ("int", "string", ...), at
  // the literal.
  static Error unexpected_lit_type(const syntax::Lit& lit);
  // `unknown_value` of a string literal's decoded value, at the literal.
  static Error unknown_lit_str_value(const syntax::Lit& lit);
  // No errors abandons ("Can't deal with 0 errors"); one error is given back
  // unchanged; more become a `Multiple` in their order, without a span.
  static Error multiple(std::vector<Error> errors);
  // A new, empty accumulator (defined in error/accumulator.h).
  static Accumulator accumulator();
  // A syntax-layer error: its message, at its span.
  static Error from_parse_error(const ParseError& error);

  const ErrorKind& kind() const { return kind_; }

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

  // Lets an unknown-field suggestion also consider `names` (the other keys
  // valid at that place); the better suggestion stays. Errors of other
  // kinds are unchanged; a multiple error is walked.
  Error add_sibling_alts_for_unknown_field(const std::vector<std::string_view>& names) &&;

  // The number of leaf errors.
  size_t len() const;
  // The leaves in order: a multiple's own span is dropped, and each leaf
  // keeps only its own.
  std::vector<Error> into_vec() &&;

  // The display text: the kind's text.
  std::string to_string() const;

  // The syntax-layer errors, one per leaf in order, each at its span or the
  // call site.
  std::vector<ParseError> to_parse_errors() &&;

 private:
  ErrorKind kind_;
  std::optional<SpanId> span_;
};

// A value or an Error. Fallible engine functions return it.
template <typename T>
using Result = Expected<T, Error>;

// `Result<T>` holding `error`.
inline Unexpected<Error> fail(Error error) { return {std::move(error)}; }

}  // namespace quarvel::error
