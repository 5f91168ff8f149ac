// The parser over token trees. Each `parse_*` function reads one node at
// `input` and, on success, moves `input` past it; on failure `input` is left
// where it was and the error names what was expected at the offending token
// (at the closing delimiter when a group ended too early).
//
// Nodes point into the buffer of `input` (see ast.h for ownership).
//
// The parser recurses once per level of nesting. The entry points for a
// whole buffer (parse_derive_input, parse_all, parse_where_predicates, and
// parse_str in parse_str.h) first refuse input nested deeper than it may
// go; a caller that parses a fresh buffer with the other functions directly
// calls check_nesting first. Parts of a checked buffer (the tokens of an
// attribute's list) need no second check.
#pragma once

#include "syntax/ast.h"
#include "syntax/imports.h"
#include "syntax/parse_error.h"
#include "tokens/cursor.h"

namespace quarvel::syntax {

// A whole derive input: attributes, visibility, `struct`/`enum`/`union`,
// name, generics, where clause, body. The whole scope must be used.
[[nodiscard]] ParseResult<DeriveInput> parse_derive_input(Cursor input);

// `#[...]` or `#![...]`.
[[nodiscard]] ParseResult<Attribute> parse_attribute(Cursor& input);
// Zero or more outer attributes.
[[nodiscard]] ParseResult<std::vector<Attribute>> parse_outer_attributes(Cursor& input);
// The contents of an attribute or one meta-list item: a path (keywords
// allowed as segments), then `(..)`/`[..]`/`{..}` (list) or `= value`.
[[nodiscard]] ParseResult<Meta> parse_meta(Cursor& input);

[[nodiscard]] ParseResult<Visibility> parse_visibility(Cursor& input);

// A type path `a::B<T>::C`; generic arguments need no turbofish.
[[nodiscard]] ParseResult<Path> parse_path(Cursor& input);
// A path of identifiers only (keywords allowed), as in attributes.
[[nodiscard]] ParseResult<Path> parse_mod_style_path(Cursor& input);

[[nodiscard]] ParseResult<Type> parse_type(Cursor& input);

// `<...>` (absent brackets give empty generics), without the where clause.
[[nodiscard]] ParseResult<Generics> parse_generics(Cursor& input);
// `where P, P, ...`; nothing at `input` that starts with `where` gives
// std::nullopt.
[[nodiscard]] ParseResult<std::optional<WhereClause>> parse_where_clause(Cursor& input);
// Predicates separated by commas up to the end of the scope (the contents
// of a `bound = "..."` string, without `where`).
[[nodiscard]] ParseResult<std::vector<WherePredicate>> parse_where_predicates(Cursor input);
[[nodiscard]] ParseResult<TypeParamBound> parse_type_param_bound(Cursor& input);

// A literal token, or `true`/`false`, or `-` followed by a number.
[[nodiscard]] ParseResult<Lit> parse_lit(Cursor& input);
// Decodes one literal token's text; Verbatim when the text is no literal
// this grammar knows. `range` is stored in the result.
[[nodiscard]] ParseResult<Lit> decode_lit(std::string_view text, TokenRange range);

// A full expression (assignment and ranges included). It stops before a
// token that cannot continue it, such as a `,` of its own level.
[[nodiscard]] ParseResult<Expr> parse_expr(Cursor& input);
// The value after `=` in a meta list item: an expression that ends at the
// next `,` of its level or at the end of the scope.
[[nodiscard]] ParseResult<Expr> parse_meta_value(Cursor& input);

// Runs `parse` over the whole of `input`; a token left over is an error.
// Input nested too deep for the parser is refused first ("nesting too
// deep"), as by parse_derive_input and parse_where_predicates.
template <typename T>
[[nodiscard]] ParseResult<T> parse_all(Cursor input, ParseResult<T> (*parse)(Cursor&));

// The error for a token left over after a complete node.
[[nodiscard]] ParseError unexpected_token(const Cursor& at);

// "nesting too deep" when the scope of `input` nests deeper than the parser
// may recurse.
[[nodiscard]] std::optional<ParseError> check_nesting(const Cursor& input);

template <typename T>
ParseResult<T> parse_all(Cursor input, ParseResult<T> (*parse)(Cursor&)) {
  if (auto too_deep = check_nesting(input)) return unexpected(std::move(*too_deep));
  ParseResult<T> result = parse(input);
  if (result && !input.eof()) return unexpected(unexpected_token(input));
  return result;
}

}  // namespace quarvel::syntax
