// The expression parser shared by the translation units of the syntax
// layer: operators and postfix forms (parse_expr.cpp), primaries with
// blocks, closures and control flow (parse_expr_primary.cpp). Internal.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "syntax/imports.h"
#include "syntax/parse_support.h"

namespace quarvel::syntax::detail {

// The punctuation operator at `c` (longest match), or empty.
std::string_view peek_operator(const Cursor& c);

// One expression parse; `allow_struct` is false in the condition of `if`,
// `while`, `match` and `for`.
struct ExprParser {
  bool allow_struct;

  Expr make(ExprKind kind, const Cursor& start, const Cursor& end);

  // A literal, `-1` included, as an expression.
  ParseResult<Expr> literal(Cursor& c);

  // assignment: range (`=` assignment)?; right-associative
  ParseResult<Expr> assign(Cursor& c);

  bool is_range_operator(std::string_view op);

  // An invisible group is one operand: the tokens inside it never join
  // the operators around it.
  static bool at_invisible_group(const Cursor& c);

  // a..b, a.., ..b, ..
  ParseResult<Expr> range(Cursor& c);

  // Binary operators and casts at or above `min` (left-associative).
  ParseResult<Expr> binary(Cursor& c, int min);

  // -x, !x, *x, &x, &mut x, &raw const x; `-1` alone is a literal.
  ParseResult<Expr> unary(Cursor& c);

  bool continues_postfix(const Cursor& c);

  // Comma-separated expressions filling a whole group.
  ParseResult<std::vector<Expr>> expr_list(Cursor inside, bool& trailing_comma);

  // x?, x.await, x.f, x.0, x.f(..), x.f::<T>(..), f(..), a[i]
  ParseResult<Expr> postfix(Cursor& c, const Cursor& start, Expr e);

  // A brace group that must follow (`loop {..}`, `unsafe {..}`).
  ParseResult<Expr> block_after(Cursor& c, const Cursor& start, ExprKind kind);

  // Skips token trees up to (not including) a top-level `stop` punct or
  // keyword; used for patterns.
  Cursor skip_pattern(Cursor c, std::string_view stop_punct, std::string_view stop_keyword);

  // A condition or scrutinee: no struct literal, so `{` opens the block.
  ParseResult<Expr> no_struct(Cursor& c);

  ParseResult<Expr> closure(Cursor& c, const Cursor& start);

  // if c {..} else if d {..} else {..}
  ParseResult<Expr> if_expr(Cursor& c, const Cursor& start);

  // The optional value of `break`, `return`, `yield`.
  ParseResult<Expr> with_optional_value(Cursor& c, const Cursor& start, ExprKind kind);

  // S { a: 1, b, 0: x, ..base } with the cursor on the braces.
  ParseResult<Expr> struct_literal(Cursor& c, const Cursor& start, Path path, std::optional<QSelf> qself);

  ParseResult<Expr> primary(Cursor& c);

  // [a, b], [x; n], with `start` on the brackets.
  ParseResult<Expr> array(Cursor& c, const Cursor& start);

  // A primary that begins with a word, from `start`: keywords, then paths.
  ParseResult<Expr> word_expr(Cursor& c, const Cursor& start);

  // The value of `let`: binds tighter than `&&` and `||`.
  ParseResult<Expr> parse_binary_operand(Cursor& c);

  // loop {..}, while c {..}, for p in e {..}, {..}, after an optional label.
  ParseResult<Expr> labeled(Cursor& c, const Cursor& start);

  // a::b, a::<T>, m!(..), S { .. }
  ParseResult<Expr> path_expr(Cursor& c, const Cursor& start);
};

}  // namespace quarvel::syntax::detail
