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
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "&&", "||", "==", "!=", "<=",
    ">=",  "<<",  ">>",  "+=",  "-=", "*=", "/=", "%=", "^=", "&=", "|=", "..",
    "+",   "-",   "*",   "/",   "%",  "^",  "&",  "|",  "<",  ">",  "=",  "!"};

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
  return op == "=" || op == "+=" || op == "-=" || op == "*=" || op == "/=" || op == "%=" || op == "^=" ||
         op == "&=" || op == "|=" || op == "<<=" || op == ">>=";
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
  if (!lit) return unexpected(std::move(lit).error());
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


bool ExprParser::is_range_operator(std::string_view op) {
  return op == ".." || op == "..=" || op == "...";
}


// An invisible group is one operand: the tokens inside it never join
// the operators around it.
bool ExprParser::at_invisible_group(const Cursor& c) {
  return skip_closes(c).group(Delimiter::None).has_value();
}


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
    return unexpected(expected(cur, "expression"));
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
  while (true) {
    if (peek_keyword(c, "as") && kCastPrecedence >= min) {
      Cursor cur = c.next();
      auto ty = parse_type_with(cur, false);
      if (!ty) return unexpected(std::move(ty).error());
      Expr e = make(ExprKind::Cast, start, cur);
      e.operands.push_back(std::move(left));
      e.ty = std::move(*ty);
      left = std::move(e);
      c = cur;
      continue;
    }
    std::string_view op = peek_operator(c);
    int prec = binary_precedence(op);
    if (prec == 0 || prec < min) break;
    Cursor cur = after_punct(c, op);
    auto rhs = binary(cur, prec + 1);
    if (!rhs) return rhs;
    Expr e = make(ExprKind::Binary, start, cur);
    e.op = op;
    e.operands.push_back(std::move(left));
    e.operands.push_back(std::move(*rhs));
    left = std::move(e);
    c = cur;
  }
  return left;
}


// -x, !x, *x, &x, &mut x, &raw const x; `-1` alone is a literal.
ParseResult<Expr> ExprParser::unary(Cursor& c) {
  Cursor start = c;
  if (at_invisible_group(c)) {
    auto group = primary(c);
    if (!group) return group;
    return postfix(c, start, std::move(*group));
  }
  if (peek_punct(c, "-") && c.next().literal()) {
    Cursor lit_end = c.next().next();
    auto l = c.next().literal();
    char first = l->text.empty() ? '\0' : l->text[0];
    if (first >= '0' && first <= '9' && !continues_postfix(lit_end)) {
      return literal(c);
    }
  }
  if (peek_punct(c, "-") || peek_punct(c, "!") || peek_punct(c, "*")) {
    std::string_view op = peek_operator(c).substr(0, 1);
    Cursor cur = c.next();
    auto inner = unary(cur);
    if (!inner) return inner;
    Expr e = make(ExprKind::Unary, start, cur);
    e.op = op;
    e.operands.push_back(std::move(*inner));
    c = cur;
    return e;
  }
  if (peek_punct(c, "&")) {
    // `&&x` is two references; the second `&` is read by the recursion.
    Cursor cur = c.next();
    ExprKind kind = ExprKind::Reference;
    if (peek_keyword(cur, "raw") && (peek_keyword(cur.next(), "const") || peek_keyword(cur.next(), "mut"))) {
      kind = ExprKind::RawAddr;
      cur = cur.next().next();
    } else {
      eat_keyword(cur, "mut");
    }
    auto inner = unary(cur);
    if (!inner) return inner;
    Expr e = make(kind, start, cur);
    e.operands.push_back(std::move(*inner));
    c = cur;
    return e;
  }
  auto prim = primary(c);
  if (!prim) return prim;
  return postfix(c, start, std::move(*prim));
}


bool ExprParser::continues_postfix(const Cursor& c) {
  return (peek_punct(c, ".") && !peek_punct(c, "..")) || peek_punct(c, "?") ||
         peek_group(c, Delimiter::Parenthesis) || peek_group(c, Delimiter::Bracket);
}


// Comma-separated expressions filling a whole group.
ParseResult<std::vector<Expr>> ExprParser::expr_list(Cursor inside, bool& trailing_comma) {
  std::vector<Expr> out;
  trailing_comma = false;
  while (!inside.eof()) {
    auto e = parse_expr(inside);
    if (!e) return unexpected(std::move(e).error());
    out.push_back(std::move(*e));
    trailing_comma = false;
    if (inside.eof()) break;
    if (!eat_punct(inside, ",")) return unexpected(expected(inside, "`,`"));
    trailing_comma = true;
  }
  return out;
}


// x?, x.await, x.f, x.0, x.f(..), x.f::<T>(..), f(..), a[i]
ParseResult<Expr> ExprParser::postfix(Cursor& c, const Cursor& start, Expr e) {
  while (true) {
    if (peek_punct(c, "?")) {
      Cursor cur = c.next();
      Expr t = make(ExprKind::Try, start, cur);
      t.operands.push_back(std::move(e));
      e = std::move(t);
      c = cur;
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
        cur = l->after;
        size_t dot = text.find('.');
        Expr f = make(ExprKind::Field, start, cur);
        if (dot != std::string_view::npos) {
          Expr inner = make(ExprKind::Field, start, cur);
          inner.op = text.substr(0, dot);
          inner.operands.push_back(std::move(e));
          f.op = text.substr(dot + 1);
          f.operands.push_back(std::move(inner));
        } else {
          f.op = text;
          f.operands.push_back(std::move(e));
        }
        e = std::move(f);
        c = cur;
        continue;
      }
      auto id = cur.ident();
      if (!id) return unexpected(expected(cur, "field name or method"));
      if (!id->raw && id->name == "await") {
        cur = id->after;
        Expr a = make(ExprKind::Await, start, cur);
        a.operands.push_back(std::move(e));
        e = std::move(a);
        c = cur;
        continue;
      }
      std::string_view name = id->name;
      cur = id->after;
      bool turbofish = peek_punct(cur, "::") && peek_punct(after_punct(cur, "::"), "<");
      if (turbofish) {
        Cursor at = after_punct(cur, "::");
        auto args = parse_angle_arguments(at, true);
        if (!args) return unexpected(std::move(args).error());
        cur = at;
        if (!peek_group(cur, Delimiter::Parenthesis)) return unexpected(expected(cur, "`(`"));
      }
      if (auto g = cur.group(Delimiter::Parenthesis)) {
        bool trailing = false;
        auto args = expr_list(g->inside, trailing);
        if (!args) return unexpected(std::move(args).error());
        cur = g->after;
        Expr m = make(ExprKind::MethodCall, start, cur);
        m.op = name;
        m.operands.push_back(std::move(e));
        for (auto& a : *args) m.operands.push_back(std::move(a));
        e = std::move(m);
      } else {
        Expr f = make(ExprKind::Field, start, cur);
        f.op = name;
        f.operands.push_back(std::move(e));
        e = std::move(f);
      }
      c = cur;
      continue;
    }
    if (auto g = c.group(Delimiter::Parenthesis)) {
      bool trailing = false;
      auto args = expr_list(g->inside, trailing);
      if (!args) return unexpected(std::move(args).error());
      Expr call = make(ExprKind::Call, start, g->after);
      call.operands.push_back(std::move(e));
      for (auto& a : *args) call.operands.push_back(std::move(a));
      e = std::move(call);
      c = g->after;
      continue;
    }
    if (auto g = c.group(Delimiter::Bracket)) {
      Cursor in = g->inside;
      auto index = parse_all<Expr>(in, parse_expr);
      if (!index) return index;
      Expr ix = make(ExprKind::Index, start, g->after);
      ix.operands.push_back(std::move(e));
      ix.operands.push_back(std::move(*index));
      e = std::move(ix);
      c = g->after;
      continue;
    }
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
