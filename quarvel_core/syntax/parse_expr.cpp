// Expressions by precedence: assignment, ranges, binary operators, casts,
// prefix and postfix forms.
#include <array>

#include "syntax/expr_parser.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

// Operators made of punctuation, longest first so that `<<=` wins over `<<`
// and `<`.
constexpr std::array<std::string_view, 36> kOperators = {
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "&&", "||", "==", "!=", "<=", ">=", "<<", ">>", "+=", "-=", "*=",
    "/=",  "%=",  "^=",  "&=",  "|=", "..", "+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<",  ">",  "=",  "!"};

// Binding strength of a binary operator; 0 for none.
int binary_precedence(std::string_view op) {
  if (op == "||") return 3;
  if (op == "&&") return 4;
  if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=") return 5;
  if (op == "|") return 6;
  if (op == "^") return 7;
  if (op == "&") return 8;
  if (op == "<<" || op == ">>") return 9;
  if (op == "+" || op == "-") return 10;
  if (op == "*" || op == "/" || op == "%") return 11;
  return 0;
}
constexpr int kCastPrecedence = 12;

bool is_assign_operator(std::string_view op) {
  return op == "=" || op == "+=" || op == "-=" || op == "*=" || op == "/=" || op == "%=" || op == "^=" || op == "&=" ||
         op == "|=" || op == "<<=" || op == ">>=";
}

}  // namespace

namespace detail {

std::string_view peek_operator(const Cursor& c) {
  auto p = c.punct();
  if (!p) return {};
  // Only operators that start with this character are tried in full.
  for (std::string_view op : kOperators)
    if (static_cast<unsigned char>(op[0]) == p->ch && peek_punct(c, op)) return op;
  return {};
}

Expr ExprParser::make(ExprKind kind, const Cursor& start, const Cursor& end) {
  Expr e;
  e.kind = kind;
  e.range = range_between(start, end);
  return e;
}

// assignment: range (`=` assignment)?; right-associative
ParseResult<Expr> ExprParser::literal(Cursor& c) {
  Cursor cur = c;
  auto lit = parse_lit(cur);
  if (!lit) return propagate(lit);
  Expr e = make(ExprKind::Lit, c, cur);
  e.lit = std::move(*lit);
  c = cur;
  return e;
}

ParseResult<Expr> ExprParser::assign(Cursor& c) {
  Cursor start = c;
  auto lhs = range(c);
  if (!lhs) return lhs;
  std::string_view op = peek_operator(c);
  if (!is_assign_operator(op)) return lhs;
  Cursor cur = after_punct(c, op);
  auto rhs = assign(cur);
  if (!rhs) return rhs;
  Expr e = make(ExprKind::Assign, start, cur);
  e.op = op;
  e.operands.push_back(std::move(*lhs));
  e.operands.push_back(std::move(*rhs));
  c = cur;
  return e;
}

bool ExprParser::is_range_operator(std::string_view op) { return op == ".." || op == "..=" || op == "..."; }

// An invisible group is one operand: the tokens inside it never join
// the operators around it.
bool ExprParser::at_invisible_group(const Cursor& c) { return skip_closes(c).group(Delimiter::None).has_value(); }

// a..b, a.., ..b, ..
ParseResult<Expr> ExprParser::range(Cursor& c) {
  Cursor start = c;
  std::optional<Expr> lhs;
  if (at_invisible_group(c) || !is_range_operator(peek_operator(c))) {
    auto l = binary(c, 1);
    if (!l) return l;
    lhs = std::move(*l);
    if (!is_range_operator(peek_operator(c))) return std::move(*lhs);
  }
  std::string_view op = peek_operator(c);
  Cursor cur = after_punct(c, op);
  Expr e;
  e.kind = ExprKind::Range;
  e.op = op;
  if (lhs) e.operands.push_back(std::move(*lhs));
  if (starts_expr(cur) && !(peek_group(cur, Delimiter::Brace) && !allow_struct)) {
    auto rhs = binary(cur, 1);
    if (!rhs) return rhs;
    e.operands.push_back(std::move(*rhs));
  } else if (op != "..") {
    return unexpected(expected(cur, "an expression"));
  }
  e.range = range_between(start, cur);
  c = cur;
  return e;
}

// Binary operators and casts at or above `min` (left-associative).
ParseResult<Expr> ExprParser::binary(Cursor& c, int min) {
  Cursor start = c;
  auto lhs = unary(c);
  if (!lhs) return lhs;
  Expr left = std::move(*lhs);
  bool chained = false;  // `left` is a Binary node this loop made
  while (true) {
    if (peek_keyword(c, "as") && kCastPrecedence >= min) {
      Cursor cur = c.next();
      auto ty = parse_type_with(cur, false);
      if (!ty) return propagate(ty);
      Expr e = make(ExprKind::Cast, start, cur);
      e.operands.push_back(std::move(left));
      e.ty = std::move(*ty);
      left = std::move(e);
      chained = false;
      c = cur;
      continue;
    }
    std::string_view op = peek_operator(c);
    int prec = binary_precedence(op);
    if (prec == 0 || prec < min) break;
    Cursor cur = after_punct(c, op);
    auto rhs = binary(cur, prec + 1);
    if (!rhs) return rhs;
    // `a + b - c` is one node: a link of the same precedence extends the
    // chain this loop built, rather than nesting it one level deeper.
    const bool extends = chained && left.kind == ExprKind::Binary && binary_precedence(left.op) == prec;
    if (!extends) {
      Expr e = make(ExprKind::Binary, start, cur);
      e.op = op;
      e.operands.push_back(std::move(left));
      left = std::move(e);
    }
    left.ops.push_back(op);
    left.operands.push_back(std::move(*rhs));
    left.range = range_between(start, cur);
    chained = true;
    c = cur;
  }
  return left;
}

// -x, !x, *x, &x, &mut x, &raw const x; `-1` alone is a literal. A run of
// prefixes (`&&*!x`) is read in a loop and kept as the links of one node.
ParseResult<Expr> ExprParser::unary(Cursor& c) {
  Cursor start = c;
  std::vector<ExprLink> prefixes;
  Cursor cur = c;
  while (!at_invisible_group(cur)) {
    if (peek_punct(cur, "-") && cur.next().literal()) {
      Cursor lit_end = cur.next().next();
      auto l = cur.next().literal();
      char first = l->text.empty() ? '\0' : l->text[0];
      if (first >= '0' && first <= '9' && !continues_postfix(lit_end)) break;
    }
    if (peek_punct(cur, "-") || peek_punct(cur, "!") || peek_punct(cur, "*")) {
      prefixes.push_back({ExprKind::Unary, peek_operator(cur).substr(0, 1)});
      cur = cur.next();
      continue;
    }
    if (!peek_punct(cur, "&")) break;
    // `&&x` is two references, the second `&` read by the next turn.
    cur = cur.next();
    if (peek_keyword(cur, "raw") && (peek_keyword(cur.next(), "const") || peek_keyword(cur.next(), "mut"))) {
      prefixes.push_back({ExprKind::RawAddr, peek_keyword(cur.next(), "mut") ? "&raw mut" : "&raw const"});
      cur = cur.next().next();
    } else {
      prefixes.push_back({ExprKind::Reference, eat_keyword(cur, "mut") ? "&mut" : "&"});
    }
  }
  Cursor operand_start = cur;
  // The loop stops at a `-` only before a literal it belongs to (`-1`).
  const bool negative_literal = !at_invisible_group(cur) && peek_punct(cur, "-");
  auto operand = negative_literal ? literal(cur) : primary(cur);
  if (operand && !negative_literal) operand = postfix(cur, operand_start, std::move(*operand));
  if (!operand || prefixes.empty()) {
    if (operand) c = cur;
    return operand;
  }
  Expr e = make(prefixes.front().kind, start, cur);
  if (e.kind == ExprKind::Unary) e.op = prefixes.front().op;
  e.operands.push_back(std::move(*operand));
  e.links = std::move(prefixes);
  c = cur;
  return e;
}

bool ExprParser::continues_postfix(const Cursor& c) {
  return (peek_punct(c, ".") && !peek_punct(c, "..")) || peek_punct(c, "?") || peek_group(c, Delimiter::Parenthesis) ||
         peek_group(c, Delimiter::Bracket);
}

// Comma-separated expressions filling a whole group.
ParseResult<std::vector<Expr>> ExprParser::expr_list(Cursor inside, bool& trailing_comma) {
  std::vector<Expr> out;
  trailing_comma = false;
  while (!inside.eof()) {
    auto e = parse_expr(inside);
    if (!e) return propagate(e);
    out.push_back(std::move(*e));
    trailing_comma = false;
    if (inside.eof()) break;
    if (!eat_punct(inside, ",")) return unexpected(expected(inside, "`,`"));
    trailing_comma = true;
  }
  return out;
}

// x?, x.await, x.f, x.0, x.f(..), x.f::<T>(..), f(..), a[i]. A chain of
// them is read in a loop and kept as the links of one node over `e`.
ParseResult<Expr> ExprParser::postfix(Cursor& c, const Cursor& start, Expr e) {
  std::optional<Expr> chain;  // made by the first link
  auto link = [&](ExprKind kind, std::string_view op, std::vector<Expr> args, const Cursor& end) {
    if (!chain) {
      chain = make(kind, start, end);
      chain->operands.push_back(std::move(e));
    }
    chain->kind = kind;
    chain->op = op;
    chain->range = range_between(start, end);
    chain->links.push_back({kind, op, static_cast<uint32_t>(args.size())});
    for (Expr& arg : args) chain->operands.push_back(std::move(arg));
    c = end;
  };
  while (true) {
    if (peek_punct(c, "?")) {
      link(ExprKind::Try, {}, {}, c.next());
      continue;
    }
    if (peek_punct(c, ".") && !peek_punct(c, "..")) {
      Cursor cur = c.next();
      if (auto l = cur.literal()) {
        // x.0, and x.0.1 (which arrives as the float literal `0.1`)
        std::string_view text = l->text;
        bool digits = !text.empty();
        for (char ch : text) digits = digits && ((ch >= '0' && ch <= '9') || ch == '.');
        if (!digits) return unexpected(expected(cur, "field name"));
        size_t dot = text.find('.');
        if (dot != std::string_view::npos) {
          link(ExprKind::Field, text.substr(0, dot), {}, l->after);
          link(ExprKind::Field, text.substr(dot + 1), {}, l->after);
        } else {
          link(ExprKind::Field, text, {}, l->after);
        }
        continue;
      }
      auto id = cur.ident();
      if (!id) return unexpected(expected(cur, "field name or method"));
      if (!id->raw && id->name == "await") {
        link(ExprKind::Await, {}, {}, id->after);
        continue;
      }
      std::string_view name = id->name;
      cur = id->after;
      bool turbofish = peek_punct(cur, "::") && peek_punct(after_punct(cur, "::"), "<");
      if (turbofish) {
        Cursor at = after_punct(cur, "::");
        auto args = parse_angle_arguments(at, true);
        if (!args) return propagate(args);
        cur = at;
        if (!peek_group(cur, Delimiter::Parenthesis)) return unexpected(expected(cur, "`(`"));
      }
      if (auto g = cur.group(Delimiter::Parenthesis)) {
        bool trailing = false;
        auto args = expr_list(g->inside, trailing);
        if (!args) return propagate(args);
        link(ExprKind::MethodCall, name, std::move(*args), g->after);
      } else {
        link(ExprKind::Field, name, {}, cur);
      }
      continue;
    }
    if (auto g = c.group(Delimiter::Parenthesis)) {
      bool trailing = false;
      auto args = expr_list(g->inside, trailing);
      if (!args) return propagate(args);
      link(ExprKind::Call, {}, std::move(*args), g->after);
      continue;
    }
    if (auto g = c.group(Delimiter::Bracket)) {
      Cursor in = g->inside;
      auto index = parse_all<Expr>(in, parse_expr);
      if (!index) return index;
      std::vector<Expr> args;
      args.push_back(std::move(*index));
      link(ExprKind::Index, {}, std::move(args), g->after);
      continue;
    }
    if (chain) return std::move(*chain);
    return e;
  }
}

ParseResult<Expr> parse_expr_with(Cursor& c, bool allow_struct) {
  Cursor cur = c;
  ExprParser parser{allow_struct};
  auto e = parser.assign(cur);
  if (e) c = cur;
  return e;
}

ParseResult<Expr> parse_const_argument(Cursor& c) {
  Cursor start = c;
  Cursor cur = c;
  ExprParser parser{false};
  if (peek_group(cur, Delimiter::Brace)) {
    auto e = parser.block_after(cur, start, ExprKind::Block);
    if (e) c = cur;
    return e;
  }
  if (cur.ident() && !peek_keyword(cur, "true") && !peek_keyword(cur, "false")) {
    auto e = parser.path_expr(cur, start);
    if (e) c = cur;
    return e;
  }
  if (!cur.literal() && !peek_punct(cur, "-") && !peek_keyword(cur, "true") && !peek_keyword(cur, "false"))
    return unexpected(expected(start, "literal, `{` or identifier"));
  auto e = parser.literal(cur);
  if (e) c = cur;
  return e;
}

}  // namespace detail

ParseResult<Expr> parse_expr(Cursor& input) { return detail::parse_expr_with(input, true); }

ParseResult<Expr> parse_meta_value(Cursor& input) {
  // Commas are no operator, so an expression ends at the next comma of its
  // level by itself.
  return detail::parse_expr_with(input, true);
}

}  // namespace quarvel::syntax
