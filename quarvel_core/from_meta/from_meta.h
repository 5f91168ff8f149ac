// Reading a value out of one meta item: a word (`skip`), a list
// (`supports(struct_named)`) or a name-value (`rename = "x"`).
//
// `FromMeta<T>` is specialised per type. A specialisation derives from
// `FromMetaDefaults<T>` and redefines only the operations for the forms it
// accepts; every other form reaches a default that names the form or type
// it did not expect. The defaults route through `FromMeta<T>`, so an
// override is found wherever the routing leads:
//
//   from_meta: word -> from_word, list -> from_list (the items parsed),
//              name-value -> from_expr (the value)
//   from_expr: invisible group -> from_expr (inner), literal -> from_value
//   from_value: string -> from_string, char -> from_char, bool -> from_bool
//
// Each step adds its node's span to an error that has none, so the
// innermost span wins.
//
//   template <>
//   struct FromMeta<Answer> : FromMetaDefaults<Answer> {
//     static Result<Answer> from_word() { return Answer::Yes; }
//     static Result<Answer> from_bool(bool b) { return b ? Answer::Yes : Answer::No; }
//   };
//   // `x` and `x = true` convert; `x = "y"` gives "Unexpected type `string`".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ast/nested_meta.h"
#include "error/error.h"
#include "from_meta/imports.h"
#include "from_meta/rename_rule.h"
#include "syntax/ast.h"

namespace quarvel::from_meta {

template <typename T>
struct FromMeta;

template <typename T>
struct FromMetaDefaults {
  static Result<T> from_meta(const syntax::Meta& item);
  // The value of an absent key; none means a missing-field error.
  static std::optional<T> from_none() { return std::nullopt; }
  static Result<T> from_word() { return fail(Error::unsupported_format("word")); }
  static Result<T> from_list(const std::vector<NestedMeta>&) { return fail(Error::unsupported_format("list")); }
  static Result<T> from_value(const syntax::Lit& lit);
  static Result<T> from_expr(const syntax::Expr& expr);
  static Result<T> from_char(char32_t) { return fail(Error::unexpected_type("char")); }
  static Result<T> from_string(std::string_view) { return fail(Error::unexpected_type("string")); }
  static Result<T> from_bool(bool) { return fail(Error::unexpected_type("bool")); }
};

// Converts `item` by T's conversion.
template <typename T>
Result<T> from_meta(const syntax::Meta& item) {
  return FromMeta<T>::from_meta(item);
}

// The error with `node`'s span added when it has none; a success unchanged.
template <typename T, typename Node>
Result<T> with_span(Result<T> result, const Node& node) {
  if (result) return result;
  return fail(std::move(result).error().with_span(node));
}

template <typename T>
Result<T> FromMetaDefaults<T>::from_meta(const syntax::Meta& item) {
  switch (item.kind) {
    // skip
    case syntax::MetaKind::Path: return with_span(FromMeta<T>::from_word(), item);
    // name(...)
    case syntax::MetaKind::List: {
      // A malformed element is reported at its token, and the elements read
      // around it are converted still.
      Accumulator errors;
      std::vector<NestedMeta> items = NestedMeta::parse_meta_list_into(cursor_of(item.tokens), errors);
      std::optional<T> value = errors.handle(with_span(FromMeta<T>::from_list(items), item));
      Result<std::monostate> all = std::move(errors).finish();
      if (!all) return fail(std::move(all).error());
      return std::move(*value);
    }
    // name = value
    case syntax::MetaKind::NameValue:
      if (!item.value) break;
      return with_span(FromMeta<T>::from_expr(*item.value), item);
  }
  return fail(Error::unsupported_format("unknown").with_span(item));
}

template <typename T>
Result<T> FromMetaDefaults<T>::from_value(const syntax::Lit& lit) {
  switch (lit.kind) {
    case syntax::LitKind::Str: return with_span(FromMeta<T>::from_string(lit.value), lit);
    case syntax::LitKind::Char: return with_span(FromMeta<T>::from_char(lit.char_value), lit);
    case syntax::LitKind::Bool: return with_span(FromMeta<T>::from_bool(lit.bool_value), lit);
    default: return fail(Error::unexpected_lit_type(lit));
  }
}

// The inner expression of an invisible group, at any depth.
const syntax::Expr& look_through_groups(const syntax::Expr& expr);

template <typename T>
Result<T> FromMetaDefaults<T>::from_expr(const syntax::Expr& expr) {
  if (expr.kind == syntax::ExprKind::Group && !expr.operands.empty())
    return with_span(FromMeta<T>::from_expr(expr.operands[0]), expr);
  if (expr.kind == syntax::ExprKind::Lit && expr.lit) return with_span(FromMeta<T>::from_value(*expr.lit), expr);
  return fail(Error::unexpected_expr_type(expr));
}

// ----------------------------------------------------------- the system's own

// The unit value: only a word.
template <>
struct FromMeta<std::monostate> : FromMetaDefaults<std::monostate> {
  static Result<std::monostate> from_word() { return std::monostate{}; }
};

// A word is true; `= true`/`= false`, also quoted.
template <>
struct FromMeta<bool> : FromMetaDefaults<bool> {
  static Result<bool> from_word() { return true; }
  static Result<bool> from_bool(bool value) { return value; }
  static Result<bool> from_string(std::string_view text);
};

template <>
struct FromMeta<std::string> : FromMetaDefaults<std::string> {
  static Result<std::string> from_string(std::string_view text) { return std::string(text); }
};

// T's conversion of the same item, present. An absent key gives a present
// empty value, so an optional option may be left out.
template <typename T>
struct FromMeta<std::optional<T>> : FromMetaDefaults<std::optional<T>> {
  static Result<std::optional<T>> from_meta(const syntax::Meta& item) {
    Result<T> r = FromMeta<T>::from_meta(item);
    if (!r) return propagate(r);
    return std::optional<T>(std::move(r).value());
  }
  static std::optional<std::optional<T>> from_none() { return std::optional<T>(); }
};

// A path, bare (`with = a::b`) or quoted (`with = "a::b"`). A quoted path
// lives in a buffer of its own, held by the Owned value.
using OwnedPath = syntax::Owned<syntax::Path>;

template <>
struct FromMeta<OwnedPath> : FromMetaDefaults<OwnedPath> {
  static Result<OwnedPath> from_value(const syntax::Lit& lit);
  static Result<OwnedPath> from_expr(const syntax::Expr& expr);
};

// `where ...` written in a string literal.
using OwnedWhereClause = syntax::Owned<syntax::WhereClause>;

template <>
struct FromMeta<OwnedWhereClause> : FromMetaDefaults<OwnedWhereClause> {
  static Result<OwnedWhereClause> from_value(const syntax::Lit& lit);
};

// `bound = "T: Clone, U: Default"`: the predicates of "where " followed by
// the string, in order; an empty string gives none. Text that does not parse
// is an unknown value that names it as written.
using OwnedWherePredicates = syntax::Owned<std::vector<syntax::WherePredicate>>;

template <>
struct FromMeta<OwnedWherePredicates> : FromMetaDefaults<OwnedWherePredicates> {
  static Result<OwnedWherePredicates> from_value(const syntax::Lit& lit);
};

// `rename_all = "snake_case"`.
template <>
struct FromMeta<RenameRule> : FromMetaDefaults<RenameRule> {
  static Result<RenameRule> from_string(std::string_view text) {
    if (auto rule = rename_rule_from_str(text)) return *rule;
    return fail(Error::unknown_value(text));
  }
};

}  // namespace quarvel::from_meta
