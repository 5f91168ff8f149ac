// Primary expressions: literals, paths, struct literals, macros, groups,
// arrays and tuples, closures, blocks and control flow. Blocks, match arms
// and patterns are kept as tokens: the engine reads an expression's kind
// and its few parts, never the statements inside a block.
#include "syntax/expr_parser.h"
#include "syntax/parser.h"

namespace quarvel::syntax::detail {

// A brace group that must follow (`loop {..}`, `unsafe {..}`).
ParseResult<Expr> ExprParser::block_after(Cursor& c, const Cursor& start, ExprKind kind) {
  // On failure `c` stays where the brace was expected, so the error points there. `start` may lie
  // before the brace, at a keyword or label, which puts those tokens in the node's range. The
  // statements inside are stepped over unparsed.
  auto g = c.group(Delimiter::Brace);
  if (!g) return unexpected(expected(c, "`{`"));
  c = g->after;
  return make(kind, start, c);
}

// Skips token trees up to (not including) a top-level `stop` punct or
// keyword; used for patterns.
Cursor ExprParser::skip_pattern(Cursor c, std::string_view stop_punct, std::string_view stop_keyword) {
  while (!c.eof()) {
    // Compares whole operators, so a longer one that merely contains the stop does not end the
    // pattern.
    if (!stop_punct.empty() && peek_operator(c) == stop_punct) break;
    if (!stop_keyword.empty() && peek_keyword(c, stop_keyword)) break;
    std::string_view op = peek_operator(c);
    // Steps over an operator as a unit. In `let 1..=5 = x` the `..=` is passed whole, so the `=`
    // inside it is not taken for the stop, and the scan ends at the later `=`. Running out of
    // tokens is no error here; callers check for the stop themselves.
    c = op.empty() ? c.next() : after_punct(c, op);
  }
  return c;
}

// A condition or scrutinee: no struct literal, so `{` opens the block.
ParseResult<Expr> ExprParser::no_struct(Cursor& c) { return parse_expr_with(c, false); }

// Advances `c` as it reads, even when it then fails, so callers pass a copy and commit it on
// success. The parameters are skipped as tokens and leave no trace in the node beyond its range.
ParseResult<Expr> ExprParser::closure(Cursor& c, const Cursor& start) {
  eat_keyword(c, "static");
  eat_keyword(c, "async");
  eat_keyword(c, "move");
  if (peek_punct(c, "||")) {
    c = after_punct(c, "||");
  } else if (eat_punct(c, "|")) {
    c = skip_pattern(c, "|", "");
    if (!eat_punct(c, "|")) return unexpected(expected(c, "`|`"));
  } else {
    return unexpected(expected(c, "`|`"));
  }
  Expr e;
  e.kind = ExprKind::Closure;
  auto returns = parse_return_type(c, e.ty);
  if (!returns) return propagate(returns);
  // With a return type the body must be a brace block, as in `|x| -> T { x }`. Without one it is
  // any expression, and it inherits allow_struct so that a closure in a condition leaves the `{`
  // to the enclosing construct.
  if (*returns) {
    Cursor body_start = c;
    auto body = block_after(c, body_start, ExprKind::Block);
    if (!body) return body;
    e.operands.push_back(std::move(*body));
  } else {
    auto body = parse_expr_with(c, allow_struct);
    if (!body) return body;
    e.operands.push_back(std::move(*body));
  }
  e.range = range_between(start, c);
  return e;
}

// if c {..} else if d {..} else {..}
ParseResult<Expr> ExprParser::if_expr(Cursor& c, const Cursor& start) {
  // Expects the cursor on `if` and steps over it unchecked. The operands are condition, then-block
  // and, if present, the else part.
  c = c.next();  // if
  auto cond = no_struct(c);
  if (!cond) return cond;
  Cursor block_start = c;
  auto then = block_after(c, block_start, ExprKind::Block);
  if (!then) return then;
  Expr e;
  e.kind = ExprKind::If;
  e.operands.push_back(std::move(*cond));
  e.operands.push_back(std::move(*then));
  if (eat_keyword(c, "else")) {
    Cursor else_start = c;
    // An `else if` becomes a nested If in the third operand: `if a {} else if b {} else {}` gives
    // [a, block, If[b, block, block]]. The nesting, and the recursion here, grow by one level per
    // link.
    auto other = peek_keyword(c, "if") ? if_expr(c, else_start) : block_after(c, else_start, ExprKind::Block);
    if (!other) return other;
    e.operands.push_back(std::move(*other));
  }
  e.range = range_between(start, c);
  return e;
}

// The optional value of `break`, `return`, `yield`.
ParseResult<Expr> ExprParser::with_optional_value(Cursor& c, const Cursor& start, ExprKind kind) {
  Expr e;
  e.kind = kind;
  // Where struct literals are barred, a `{` after the keyword belongs to the enclosing construct,
  // so the value is left out and the node has no operands.
  if (starts_expr(c) && !(peek_group(c, Delimiter::Brace) && !allow_struct)) {
    auto v = parse_expr_with(c, allow_struct);
    if (!v) return v;
    e.operands.push_back(std::move(*v));
  }
  e.range = range_between(start, c);
  return e;
}

// S { a: 1, b, 0: x, ..base } with the cursor on the braces.
ParseResult<Expr> ExprParser::struct_literal(Cursor& c, const Cursor& start, Path path, std::optional<QSelf> qself) {
  // The group is dereferenced without a test, so the caller must have seen the brace. Just the
  // values are kept, in source order: `S { a: 1, b, ..base }` gives the operands 1, b and base,
  // without the field names.
  auto g = c.group(Delimiter::Brace);
  Cursor in = g->inside;
  Expr e;
  e.kind = ExprKind::Struct;
  while (!in.eof()) {
    // The base must come last, so even a comma after it is an error. A bare `..` is accepted and
    // adds no operand.
    if (peek_punct(in, "..")) {
      in = after_punct(in, "..");
      if (!in.eof()) {
        auto base = parse_expr(in);
        if (!base) return base;
        e.operands.push_back(std::move(*base));
      }
      if (!in.eof()) return unexpected(expected(in, "`}`"));
      break;
    }
    // Attributes are read to move past them and are not stored.
    auto attrs = parse_outer_attributes(in);
    if (!attrs) return propagate(attrs);
    Cursor field_start = in;
    bool named = in.ident().has_value();
    // A literal may stand as the field name for tuple structs, as in `0: x`, but it has no
    // shorthand form and must be followed by `:`.
    if (!named && !in.literal()) return unexpected(expected(in, "field name"));
    in = in.next();
    if (peek_punct(in, ":") && !peek_punct(in, "::")) {
      in = in.next();
      auto value = parse_expr(in);
      if (!value) return value;
      e.operands.push_back(std::move(*value));
    } else if (named) {
      // shorthand `a`
      Expr p = make(ExprKind::Path, field_start, in);
      // Reads the name again through a separate cursor, because `in` has already moved past it.
      Cursor pc = field_start;
      auto fp = parse_expr_path(pc);
      if (fp) p.path = std::move(*fp);
      e.operands.push_back(std::move(p));
    } else {
      return unexpected(expected(in, "`:`"));
    }
    if (in.eof()) break;
    if (!eat_punct(in, ",")) return unexpected(expected(in, "`,` or `}`"));
  }
  c = g->after;
  e.path = std::move(path);
  e.qself = std::move(qself);
  e.range = range_between(start, c);
  return e;
}

// The primaries that a group, a literal or punctuation begins; those a word
// begins are read by `word_expr`.
ParseResult<Expr> ExprParser::primary(Cursor& c) {
  Cursor start = skip_closes(c);
  Cursor cur = start;
  // An invisible group, as a declarative macro's `$e` leaves it.
  if (auto g = cur.group(Delimiter::None)) {
    auto inner = parse_all<Expr>(g->inside, parse_expr);
    if (!inner) return inner;
    Expr e;
    e.kind = ExprKind::Group;
    e.operands.push_back(std::move(*inner));
    c = g->after;
    e.range = range_of_group(start, c);
    return e;
  }
  if (cur.literal() || peek_keyword(cur, "true") || peek_keyword(cur, "false")) {
    auto e = literal(cur);
    if (e) c = cur;
    return e;
  }
  if (auto g = cur.group(Delimiter::Parenthesis)) {
    // (), (a), (a,), (a, b)
    bool trailing = false;
    auto elems = expr_list(g->inside, trailing);
    if (!elems) return propagate(elems);
    c = g->after;
    bool paren = elems->size() == 1 && !trailing;
    Expr e = make(paren ? ExprKind::Paren : ExprKind::Tuple, start, c);
    e.operands = std::move(*elems);
    return e;
  }
  if (peek_group(cur, Delimiter::Bracket)) return array(c, start);
  if (peek_group(cur, Delimiter::Brace)) {
    auto b = block_after(cur, start, ExprKind::Block);
    if (b) c = cur;
    return b;
  }
  if (peek_punct(cur, "|")) {
    auto e = closure(cur, start);
    if (e) c = cur;
    return e;
  }
  // 'label: loop / while / for / block
  if (peek_lifetime(cur)) {
    Cursor after_label = cur.next().next();
    if (peek_punct(after_label, ":") && !peek_punct(after_label, "::")) {
      Cursor body = after_label.next();
      if (peek_keyword(body, "loop") || peek_keyword(body, "while") || peek_keyword(body, "for") ||
          peek_group(body, Delimiter::Brace)) {
        auto e = labeled(body, start);
        if (e) c = body;
        return e;
      }
    }
    return unexpected(expected(cur, "an expression"));
  }
  if (peek_punct(cur, "<")) {
    // <T as Trait>::item
    QSelf qself;
    auto path = parse_qualified_path(cur, qself, true);
    if (!path) return propagate(path);
    Expr e = make(ExprKind::Path, start, cur);
    e.path = std::move(*path);
    e.qself = std::move(qself);
    c = cur;
    return e;
  }
  if (peek_punct(cur, "::")) return path_expr(c, start);
  return word_expr(c, start);
}

// [a, b], [x; n] with the cursor on the brackets.
ParseResult<Expr> ExprParser::array(Cursor& c, const Cursor& start) {
  // Looks for the group at `start`, not at `c`, since primary may have skipped closing delimiters
  // between the two. The caller has already checked for the bracket.
  auto g = start.group(Delimiter::Bracket);
  Cursor in = g->inside;
  Expr e;
  e.kind = ExprKind::Array;
  if (!in.eof()) {
    auto first = parse_expr(in);
    if (!first) return first;
    e.operands.push_back(std::move(*first));
    // The separator after the first element decides the kind: `[x; n]` becomes Repeat with the
    // operands x and n, while `[]`, `[a]` and `[a,]` stay Array.
    if (eat_punct(in, ";")) {
      auto count = parse_all<Expr>(in, parse_expr);
      if (!count) return count;
      e.kind = ExprKind::Repeat;
      e.operands.push_back(std::move(*count));
    } else if (!in.eof()) {
      if (!eat_punct(in, ",")) return unexpected(expected(in, "`,` or `;`"));
      bool trailing = false;
      auto rest = expr_list(in, trailing);
      if (!rest) return propagate(rest);
      for (auto& r : *rest) e.operands.push_back(std::move(r));
    }
  }
  c = g->after;
  e.range = range_between(start, c);
  return e;
}

// The primaries a word begins: `_`, the closures and blocks a keyword
// opens (`move`, `async`, `const`, `unsafe`, `try`), control flow (`loop`,
// `while`, `for`, `if`, `match`, `let`, `break`, `continue`, `return`,
// `yield`), `builtin #` syntax, and paths.
ParseResult<Expr> ExprParser::word_expr(Cursor& c, const Cursor& start) {
  Cursor cur = start;
  auto id = cur.ident();
  if (!id) return unexpected(expected(cur, "an expression"));
  if (!id->raw) {
    std::string_view w = id->name;
    Cursor next = id->after;
    if (w == "_") {
      c = next;
      return make(ExprKind::Infer, start, c);
    }
    bool async_closure =
        w == "async" && (peek_punct(next, "|") || (peek_keyword(next, "move") && peek_punct(next.next(), "|")));
    if (w == "move" || w == "static" || async_closure) {
      auto e = closure(cur, start);
      if (e) c = cur;
      return e;
    }
    if (w == "async") {
      Cursor b = next;
      eat_keyword(b, "move");
      auto e = block_after(b, start, ExprKind::Async);
      if (e) c = b;
      return e;
    }
    if (w == "const" || w == "unsafe" || w == "try") {
      ExprKind kind = w == "const" ? ExprKind::Const : w == "unsafe" ? ExprKind::Unsafe : ExprKind::TryBlock;
      auto e = block_after(next, start, kind);
      if (e) c = next;
      return e;
    }
    if (w == "loop" || w == "while" || w == "for") {
      auto e = labeled(cur, start);
      if (e) c = cur;
      return e;
    }
    if (w == "if") {
      auto e = if_expr(cur, start);
      if (e) c = cur;
      return e;
    }
    if (w == "match") {
      Cursor m = next;
      auto scrutinee = no_struct(m);
      if (!scrutinee) return scrutinee;
      auto arms = m.group(Delimiter::Brace);
      if (!arms) return unexpected(expected(m, "`{`"));
      c = arms->after;
      Expr e = make(ExprKind::Match, start, c);
      e.operands.push_back(std::move(*scrutinee));
      return e;
    }
    if (w == "let") {
      // let pattern = value
      Cursor p = skip_pattern(next, "=", "");
      if (!eat_punct(p, "=")) return unexpected(expected(p, "`=`"));
      auto value = parse_binary_operand(p);
      if (!value) return value;
      c = p;
      Expr e = make(ExprKind::Let, start, c);
      e.operands.push_back(std::move(*value));
      return e;
    }
    if (w == "break" || w == "continue") {
      Cursor b = next;
      if (peek_lifetime(b)) b = b.next().next();
      if (w == "continue") {
        c = b;
        return make(ExprKind::Continue, start, c);
      }
      auto e = with_optional_value(b, start, ExprKind::Break);
      if (e) c = b;
      return e;
    }
    if (w == "return" || w == "yield") {
      Cursor b = next;
      auto e = with_optional_value(b, start, w == "return" ? ExprKind::Return : ExprKind::Yield);
      if (e) c = b;
      return e;
    }
    if (w == "builtin" && peek_punct(next, "#")) {
      // builtin # offset_of(S, f): unstable built-in syntax, kept as tokens
      // (syn's verbatim expression)
      Cursor b = next.next();
      auto name = b.ident();
      if (!name) return unexpected(expected(b, "identifier"));
      auto args = name->after.group(Delimiter::Parenthesis);
      if (!args) return unexpected(expected(name->after, "`(`"));
      c = args->after;
      return make(ExprKind::Verbatim, start, c);
    }
    if (is_reserved(w) && w != "self" && w != "Self" && w != "super" && w != "crate")
      return unexpected(expected(cur, "an expression"));
  }
  return path_expr(c, start);
}

// The value of `let`: binds tighter than `&&` and `||`.
ParseResult<Expr> ExprParser::parse_binary_operand(Cursor& c) {
  // Level 5 is that of the comparisons, above `||` at 3 and `&&` at 4, so `a == b && c` yields `a
  // == b`. Struct literals are barred whatever the outer parser allows, leaving the `{` for the
  // block of an `if let`.
  ExprParser inner{false};
  return inner.binary(c, 5);
}

// loop {..}, while c {..}, for p in e {..}, {..}, after an optional label.
ParseResult<Expr> ExprParser::labeled(Cursor& c, const Cursor& start) {
  // Expects the cursor on a brace, `loop`, `while` or `for`; whatever is not one of the first
  // three is treated as `for`.
  if (peek_group(c, Delimiter::Brace)) return block_after(c, start, ExprKind::Block);
  if (eat_keyword(c, "loop")) return block_after(c, start, ExprKind::Loop);
  if (eat_keyword(c, "while")) {
    auto cond = no_struct(c);
    if (!cond) return cond;
    auto e = block_after(c, start, ExprKind::While);
    if (!e) return e;
    // The condition is read before the block but added once block_after has made the node. It is
    // the sole operand, as the body is covered just by the range; a `for` loop keeps its iterated
    // expression the same way.
    e->operands.push_back(std::move(*cond));
    return e;
  }
  c = c.next();  // for
  c = skip_pattern(c, "", "in");
  if (!eat_keyword(c, "in")) return unexpected(expected(c, "`in`"));
  auto iter = no_struct(c);
  if (!iter) return iter;
  auto e = block_after(c, start, ExprKind::ForLoop);
  if (!e) return e;
  e->operands.push_back(std::move(*iter));
  return e;
}

// a::b, a::<T>, m!(..), S { .. }
ParseResult<Expr> ExprParser::path_expr(Cursor& c, const Cursor& start) {
  Cursor cur = start;
  auto path = parse_expr_path(cur);
  if (!path) return propagate(path);
  // In `a != b` the `!` belongs to the comparison, so the path ends before it. A `!` with no group
  // after it is likewise left unread.
  if (peek_punct(cur, "!") && !peek_punct(cur, "!=")) {
    Cursor bang = cur.next();
    for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Bracket, Delimiter::Brace}) {
      if (auto g = bang.group(d)) {
        Macro mac;
        // Copied here because the original is moved into the expression below; both hold the
        // macro's path.
        mac.path = *path;
        mac.delimiter = d;
        mac.tokens = g->inside.rest();
        c = g->after;
        mac.range = range_between(start, c);
        Expr e = make(ExprKind::Macro, start, c);
        e.path = std::move(*path);
        e.mac = std::move(mac);
        return e;
      }
    }
  }
  // In `if x {..}` struct literals are barred, so `x` is a plain path and the brace opens the
  // block. The path is moved into the call, so this branch has to return even on failure.
  if (allow_struct && peek_group(cur, Delimiter::Brace)) {
    auto e = struct_literal(cur, start, std::move(*path), std::nullopt);
    if (e) c = cur;
    return e;
  }
  Expr e = make(ExprKind::Path, start, cur);
  e.path = std::move(*path);
  c = cur;
  return e;
}

}  // namespace quarvel::syntax::detail
