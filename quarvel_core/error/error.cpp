/*
 * Builds errors from syntax nodes and flattens an error tree into parse errors. The node
 * constructors reduce a path, expression or literal to text, and those for an expression or
 * literal then place the error at it. A collection is a tree of `Multiple` kinds, so the code that
 * counts, flattens or adds suggestions recurses through the children. Methods marked `&&` consume
 * the error, moving its contents into their result.
 */
#include "error/error.h"

#include "base/abandon.h"
#include "error/did_you_mean.h"
#include "syntax/ast.h"
#include "syntax/path_to_string.h"

namespace quarvel::error {

Error Error::duplicate_field_path(const syntax::Path& path) { return duplicate_field(path_to_string(path)); }

Error Error::unknown_field_path(const syntax::Path& path) { return unknown_field(path_to_string(path)); }

Error Error::unknown_field_path_with_alts(const syntax::Path& path, const std::vector<std::string_view>& alts) {
  return unknown_field_with_alts(path_to_string(path), alts);
}

Error Error::unexpected_expr_type(const syntax::Expr& expr) {
  return unexpected_type(syntax::expr_kind_name(expr)).with_span(expr);
}

Error Error::unexpected_lit_type(const syntax::Lit& lit) {
  return unexpected_type(syntax::lit_kind_name(lit.kind)).with_span(lit);
}

Error Error::unknown_value_with_alts(std::string_view value, const std::vector<std::string_view>& alts) {
  ErrorKind kind = ErrorKind::unknown_value(std::string(value));
  kind.set_did_you_mean(did_you_mean(value, alts));
  return Error(std::move(kind));
}

Error Error::unknown_lit_str_value(const syntax::Lit& lit) { return unknown_value(lit.value).with_span(lit); }

Error Error::multiple(std::vector<Error> errors) {
  if (errors.empty()) {
    abandon("Can't deal with 0 errors");
    return custom("");
  }
  // Moved out whole, so its kind and span survive; a `Multiple` made here has at least two
  // children.
  if (errors.size() == 1) return std::move(errors[0]);
  return Error(ErrorKind::multiple(std::move(errors)));
}

Error Error::from_parse_error(const ParseError& error) { return custom(error.message).with_span(error.span); }

Error Error::add_sibling_alts_for_unknown_field(const std::vector<std::string_view>& names) && {
  if (kind_.tag() == ErrorKind::Tag::UnknownField) {
    auto sibling = did_you_mean(kind_.text(), names);
    const auto& current = kind_.did_you_mean();
    // Only a strictly higher score replaces the present suggestion: 0.925 replaces 0.85, while a
    // tie keeps what is there.
    if (sibling && (!current || sibling->first > current->first)) kind_.set_did_you_mean(std::move(sibling));
  } else if (kind_.tag() == ErrorKind::Tag::Multiple) {
    // Assigned back to its own slot, so the children keep their order; nested multiples are walked
    // the same way.
    for (Error& child : kind_.children()) child = std::move(child).add_sibling_alts_for_unknown_field(names);
  }
  return std::move(*this);
}

size_t Error::len() const {
  if (kind_.tag() != ErrorKind::Tag::Multiple) return 1;
  size_t n = 0;
  for (const Error& child : kind_.children()) n += child.len();
  return n;
}

std::vector<Error> Error::into_vec() && {
  std::vector<Error> out;
  if (kind_.tag() != ErrorKind::Tag::Multiple) {
    out.push_back(std::move(*this));
    return out;
  }
  // The multiple's own span is dropped: a leaf without a span of its own is
  // shown at the call site with its location path in the text.
  for (Error& child : kind_.children()) {
    std::vector<Error> leaves = std::move(child).into_vec();
    out.insert(out.end(), std::make_move_iterator(leaves.begin()), std::make_move_iterator(leaves.end()));
  }
  return out;
}

std::string Error::to_string() const { return kind_.to_string(); }

std::vector<ParseError> Error::to_parse_errors() && {
  // A single leaf is converted as is; anything else is flattened first.
  std::vector<Error> leaves;
  // The tag is tested too because a `Multiple` around one leaf also has length 1: kept whole, it
  // would be placed at its own span instead of the leaf's.
  if (len() == 1 && kind_.tag() != ErrorKind::Tag::Multiple)
    leaves.push_back(std::move(*this));
  else
    leaves = std::move(*this).into_vec();
  // Leaves are missing only when a `Multiple` holds no leaf at any depth.
  if (leaves.empty()) abandon("quarvel::Error can never be empty");
  std::vector<ParseError> out;
  out.reserve(leaves.size());
  for (const Error& leaf : leaves) {
    if (leaf.span_)
      out.emplace_back(leaf.kind_.to_string(), *leaf.span_);
    else
      out.emplace_back(leaf.to_string(), SpanId::call_site());
  }
  return out;
}

}  // namespace quarvel::error
