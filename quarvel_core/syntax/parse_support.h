// Token-level helpers shared by the parser's translation units: peeking at
// punctuation sequences and keywords, moving a cursor, making node ranges
// and "expected ..." errors. Internal to the syntax layer.
#pragma once

#include <string>
#include <string_view>

#include "syntax/ast.h"
#include "syntax/imports.h"
#include "syntax/parse_error.h"
#include "tokens/cursor.h"

namespace quarvel::syntax::detail {

// The cursor moved over Close records of invisible groups (but not over
// Opens), so that a node starting at an invisible group sees it.
Cursor skip_closes(Cursor c);

// The range from `start` (its first visible token, or an invisible group
// when `start` stands on one) up to `end`.
TokenRange range_between(const Cursor& start, const Cursor& end);
TokenRange range_of_group(const Cursor& start, const Cursor& after);

// True when the punctuation `op` (one to three characters, each but the
// last joined to the next) starts at `c`.
bool peek_punct(const Cursor& c, std::string_view op);
// Moves `c` past `op` when it is there.
bool eat_punct(Cursor& c, std::string_view op);
// The cursor after the punctuation `op` (which must be there).
Cursor after_punct(const Cursor& c, std::string_view op);

// True when the identifier `word` (not raw) comes next.
bool peek_keyword(const Cursor& c, std::string_view word);
bool eat_keyword(Cursor& c, std::string_view word);

// `'a` comes next.
bool peek_lifetime(const Cursor& c);

// A group with the delimiter comes next.
bool peek_group(const Cursor& c, Delimiter delim);

// "expected {what}" at the current token (the closing delimiter at the end
// of a group).
ParseError expected(const Cursor& at, std::string_view what);

// The parser recurses once per nested group, generic argument list,
// keyword that takes a type or value after it (`fn`, `dyn`, `if`, `let`,
// `as`, ...), assignment, closure and step up in operator precedence;
// chains (`a + b + c`, `&&&T`, `x.f().g`) are read in loops. Input nested
// deeper than this is refused with an error up front (check_nesting,
// parser.h), so that no input can exhaust the stack. At the limit the
// deepest forms (generic arguments holding references, `Vec<&'a &mut ..>`)
// take 1627 KB of stack in an unoptimised build (GCC 12), nested
// expressions about 1 MB: a 2 MB thread keeps over 400 KB spare, and the
// bridge test runs them with 256 KB less. Real option types nest a
// handful of levels.
inline constexpr uint32_t kMaxNesting = 128;

// An identifier token (keywords included) as a node.
ParseResult<Ident> parse_ident_any(Cursor& c);
// An identifier that is not a reserved word.
ParseResult<Ident> parse_ident(Cursor& c);
bool is_reserved(std::string_view word);

ParseResult<Lifetime> parse_lifetime(Cursor& c);

// A token that can begin an expression (used for optional operands of
// `break`, `return`, ranges).
bool starts_expr(const Cursor& c);

// Expression parsing with control over struct literals (not allowed in the
// condition of `if`, `while`, `match` and `for`).
ParseResult<Expr> parse_expr_with(Cursor& c, bool allow_struct);
// A const generic argument or default: a literal (`3`, `-1`), a block
// `{ N + 1 }` or a path. A full expression would read the `>` that closes
// the generics as a comparison.
ParseResult<Expr> parse_const_argument(Cursor& c);
// A type; `allow_plus` false stops before `+` (as after `&` or `->`).
ParseResult<Type> parse_type_with(Cursor& c, bool allow_plus);
// `-> R` of a function type, `Fn` arguments or a closure, when written: R
// into `output`. Whether it was written.
ParseResult<bool> parse_return_type(Cursor& c, Box<Type>& output);
// A path in expression position: generic arguments only after `::<`.
ParseResult<Path> parse_expr_path(Cursor& c);
// `<T as Trait>::rest` with the cursor on `<`; `expr_style` parses the rest
// as an expression path.
ParseResult<Path> parse_qualified_path(Cursor& c, QSelf& qself, bool expr_style);
// `A + B + 'a` (at least one bound).
ParseResult<std::vector<TypeParamBound>> parse_bounds(Cursor& c, bool allow_plus);
// `<...>` generic arguments with the cursor on `<`.
ParseResult<PathArguments> parse_angle_arguments(Cursor& c, bool turbofish);
// `for<'a, 'b>` with the cursor on `for`.
ParseResult<BoundLifetimes> parse_bound_lifetimes(Cursor& c);
// `self`, `Self`, `super` or `crate`: reserved words that begin a path.
bool is_path_keyword(std::string_view s);
// A bound can begin at `c` (after a `+`, or after `impl`/`dyn`).
bool starts_bound(const Cursor& c);

}  // namespace quarvel::syntax::detail
