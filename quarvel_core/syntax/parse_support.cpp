#include "syntax/parse_support.h"

#include "syntax/parser.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace quarvel::syntax::detail {

Cursor skip_closes(Cursor c) {
  TokenRange rest = c.rest();
  const TokenBuffer& buf = c.buffer();
  while (rest.begin < rest.end) {
    const Token& t = buf[rest.begin];
    if (t.kind != TokenKind::Close || t.delimiter() != Delimiter::None) break;
    rest.begin = rest.begin.next();
  }
  return Cursor(rest);
}

TokenRange range_between(const Cursor& start, const Cursor& end) {
  const TokenIndex begin = start.visible().pos();
  return TokenRange{&start.buffer(), begin, std::max(begin, end.pos())};
}

TokenRange range_of_group(const Cursor& start, const Cursor& after) {
  const TokenIndex begin = skip_closes(start).pos();
  return TokenRange{&start.buffer(), begin, std::max(begin, after.pos())};
}

bool peek_punct(const Cursor& c, std::string_view op) {
  Cursor cur = c;
  for (size_t i = 0; i < op.size(); ++i) {
    auto p = cur.punct();
    if (!p || p->ch != static_cast<unsigned char>(op[i])) return false;
    if (i + 1 < op.size() && p->spacing != Spacing::Joint) return false;
    cur = p->after;
  }
  return true;
}

Cursor after_punct(const Cursor& c, std::string_view op) {
  Cursor cur = c;
  for (size_t i = 0; i < op.size(); ++i) cur = cur.next();
  return cur;
}

bool eat_punct(Cursor& c, std::string_view op) {
  if (!peek_punct(c, op)) return false;
  c = after_punct(c, op);
  return true;
}

bool peek_keyword(const Cursor& c, std::string_view word) {
  auto id = c.ident();
  return id && !id->raw && id->name == word;
}

bool eat_keyword(Cursor& c, std::string_view word) {
  if (!peek_keyword(c, word)) return false;
  c = c.next();
  return true;
}

bool peek_lifetime(const Cursor& c) {
  auto p = c.punct();
  return p && p->ch == U'\'' && p->spacing == Spacing::Joint && p->after.ident().has_value();
}

bool peek_group(const Cursor& c, Delimiter delim) { return c.group(delim).has_value(); }

ParseError expected(const Cursor& at, std::string_view what) {
  return ParseError("expected " + std::string(what), at.span());
}

namespace {

bool is_joint(const Token* t, char32_t ch) {
  return t && t->kind == TokenKind::Punct && t->punct() == ch && t->spacing() == Spacing::Joint;
}

// The precedence class of a binary operator's punct (one bit each), 0 for
// a punct in no binary position. The parser goes one level deeper for an
// operand of higher precedence than the operator before it, so within a
// group each class adds at most one level, however long the chain: a
// class is counted once per group. `<` never gets here (it counts as
// generic arguments).
uint32_t binary_class(const Token& t, bool after_operand, const Token* next) {
  if (t.kind != TokenKind::Punct) return 0;
  const bool joint = t.spacing() == Spacing::Joint;
  auto next_is = [&](char32_t ch) { return joint && next && next->kind == TokenKind::Punct && next->punct() == ch; };
  // The second character of `&&`, `||`, `==`, `!=`, `>=`, `>>` is part of
  // the first one's operator.
  if (!after_operand) return 0;
  switch (t.punct()) {
    case U'+':
    case U'-': return 1u << 0;
    case U'*':
    case U'/':
    case U'%': return 1u << 1;
    case U'&': return next_is(U'&') ? 1u << 2 : 1u << 3;
    case U'|': return next_is(U'|') ? 1u << 4 : 1u << 5;
    case U'^': return 1u << 6;
    case U'>': return next_is(U'>') ? 1u << 7 : 1u << 8;
    case U'=':
    case U'!': return next_is(U'=') ? 1u << 8 : 0;
    default: return 0;
  }
}

// Tokens after which the parser goes one level deeper without a group: the
// `=` of an assignment (right-associative; not the `=` of `==`, `!=`, `<=`,
// `>=`), the `>` of `->`, a `|` that opens a closure (one that follows no
// operand and is not the second half of a `||`, `second_pipe`) and the
// keywords that take a type or value after them. Chains do not count:
// binary operators of one precedence, prefixes (`&`, `*`, `-`, `!`, `&mut`,
// `*const`) and postfix links (`.f`, `.f()`, `?`, calls and indexes) are
// read in a loop into one node each. `prev`, `prev2` and `next` are the
// neighbouring records, null at the ends.
bool deepens(const TokenBuffer& buf, const Token& t, bool after_operand, bool second_pipe, const Token* prev,
             const Token* prev2, const Token* next) {
  if (t.kind == TokenKind::Punct) {
    switch (t.punct()) {
      case U'=': {
        if (t.spacing() == Spacing::Joint && next && next->kind == TokenKind::Punct && next->punct() == U'=')
          return false;  // the first `=` of `==`
        if (is_joint(prev, U'=') || is_joint(prev, U'!')) return false;
        // `<=`, `>=`; but `<<=` and `>>=` assign
        if (is_joint(prev, U'<')) return is_joint(prev2, U'<');
        if (is_joint(prev, U'>')) return is_joint(prev2, U'>');
        return true;
      }
      case U'>': return is_joint(prev, U'-');
      case U'|': return !after_operand && !second_pipe;
      default: return false;
    }
  }
  if (t.kind != TokenKind::Ident || t.is_raw()) return false;
  std::string_view w = buf.text_of(t);
  return w == "dyn" || w == "impl" || w == "fn" || w == "for" || w == "return" || w == "break" || w == "yield" ||
         w == "move" || w == "async" || w == "let" || w == "as" || w == "in" || w == "if" || w == "while" ||
         w == "match" || w == "unsafe" || w == "extern";
}

}  // namespace

}  // namespace quarvel::syntax::detail

namespace quarvel::syntax {

std::optional<ParseError> check_nesting(const Cursor& c) {
  using detail::kMaxNesting;
  const TokenBuffer& buf = c.buffer();
  // Per open group: the generic argument lists open in it (`<` not yet
  // closed by `>`), and the `deepens` tokens since its last `,` or `;`. An
  // upper bound: a comparison `a < b` counts as an open `<`.
  struct Level {
    uint32_t angles = 0;
    uint32_t prefixes = 0;
    uint32_t classes = 0;        // binary_class bits counted since the last `,` or `;`
    bool after_operand = false;  // the last token tree could end an operand
    // Between the `|`s of a closure's parameters, which the parser skips in
    // a loop: a `,` there (`|a, b|`) separates nothing, so the closure it
    // opened still counts.
    bool in_params = false;
  };
  std::vector<Level> levels(1);
  uint32_t total = 0;  // groups + all angles + all prefixes
  // The last token was a `|` that opens a `||`. Rust's lexer pairs a run
  // of joint `|` from the left (`||||` is two closures without
  // parameters), so only every other one is the second half of a `||`.
  bool pipe_opens_pair = false;
  const uint32_t first = c.pos().value();
  const uint32_t end = c.end().value();
  for (uint32_t i = first; i < end; ++i) {
    const Token& t = buf.at(i);
    const Token* prev = i > first ? &buf.at(i - 1) : nullptr;
    const Token* prev2 = i > first + 1 ? &buf.at(i - 2) : nullptr;
    const Token* next = i + 1 < end ? &buf.at(i + 1) : nullptr;
    const bool is_pipe = t.kind == TokenKind::Punct && t.punct() == U'|';
    const bool second_pipe = is_pipe && pipe_opens_pair;
    pipe_opens_pair = is_pipe && !second_pipe && t.spacing() == Spacing::Joint;
    Level& top = levels.back();
    const bool was_after_operand = top.after_operand;
    top.after_operand =
        t.kind == TokenKind::Ident || t.kind == TokenKind::Literal || (t.kind == TokenKind::Punct && t.punct() == U'?');
    if (t.kind == TokenKind::Open) {
      levels.emplace_back();
      ++total;
    } else if (t.kind == TokenKind::Close) {
      if (levels.size() > 1) {
        total -= 1 + top.angles + top.prefixes;
        levels.pop_back();
        levels.back().after_operand = true;
      }
      continue;
    } else if (is_pipe && top.in_params) {
      top.in_params = false;  // the `|` that ends the parameters
      continue;
    } else if (top.in_params && t.kind == TokenKind::Punct && t.punct() == U',') {
      continue;
    } else if (t.kind == TokenKind::Punct && (t.punct() == U',' || t.punct() == U';')) {
      total -= top.prefixes;
      top.prefixes = 0;
      top.classes = 0;
      continue;
    } else if (t.kind == TokenKind::Punct && t.punct() == U'<') {
      ++top.angles;
      ++total;
    } else if (t.kind == TokenKind::Punct && t.punct() == U'>' && top.angles > 0 && !detail::is_joint(prev, U'-')) {
      // A `>` closing generic arguments; any other is a comparison or the
      // arrow of a return type.
      --top.angles;
      --total;
      top.after_operand = true;
      continue;
    } else if (detail::deepens(buf, t, was_after_operand, second_pipe, prev, prev2, next)) {
      ++top.prefixes;
      ++total;
      if (is_pipe) top.in_params = true;
    } else if (const uint32_t cls = detail::binary_class(t, was_after_operand, next);
               cls != 0 && !(top.classes & cls)) {
      top.classes |= cls;
      ++top.prefixes;
      ++total;
    } else {
      continue;
    }
    if (total > kMaxNesting) return ParseError("nesting too deep", t.span_id());
  }
  return std::nullopt;
}

}  // namespace quarvel::syntax

namespace quarvel::syntax::detail {

bool is_reserved(std::string_view word) {
  // Sorted, for a binary search: identifiers are looked up often.
  // clang-format off
  static constexpr std::string_view kReserved[] = {
      "Self",  "abstract", "as",     "async",    "await", "become",  "box",   "break",  "const",  "continue",
      "crate", "do",       "dyn",    "else",     "enum",  "extern",  "false", "final",  "fn",     "for",
      "gen",   "if",       "impl",   "in",       "let",   "loop",    "macro", "match",  "mod",    "move",
      "mut",   "override", "priv",   "pub",      "ref",   "return",  "self",  "static", "struct", "super",
      "trait", "true",     "try",    "type",     "typeof", "unsafe", "unsized", "use",  "virtual", "where",
      "while", "yield"};
  // clang-format on
  return std::binary_search(std::begin(kReserved), std::end(kReserved), word);
}

ParseResult<Ident> parse_ident_any(Cursor& c) {
  auto id = c.ident();
  if (!id) return unexpected(expected(c, "identifier"));
  Ident ident;
  ident.range = range_between(c, id->after);
  c = id->after;
  return ident;
}

ParseResult<Ident> parse_ident(Cursor& c) {
  auto id = c.ident();
  if (!id || (!id->raw && (is_reserved(id->name) || id->name == "_"))) return unexpected(expected(c, "identifier"));
  return parse_ident_any(c);
}

ParseResult<Lifetime> parse_lifetime(Cursor& c) {
  if (!peek_lifetime(c)) return unexpected(expected(c, "lifetime"));
  Cursor start = c;
  Cursor cur = c.next();
  Lifetime lt;
  auto ident = parse_ident_any(cur);
  if (!ident) return propagate(ident);
  lt.ident = *ident;
  lt.range = range_between(start, cur);
  c = cur;
  return lt;
}

bool starts_expr(const Cursor& c) {
  const Token* t = c.token();
  if (!t) return false;
  switch (t->kind) {
    case TokenKind::Literal:
    case TokenKind::Open: return true;
    case TokenKind::Ident: {
      auto id = c.ident();
      return id->raw || (id->name != "as" && id->name != "else" && id->name != "in");
    }
    case TokenKind::Punct: {
      char32_t ch = t->punct();
      return ch == U'-' || ch == U'!' || ch == U'*' || ch == U'&' || ch == U'|' || ch == U'<' || ch == U'.' ||
             ch == U'\'' || ch == U'#' || (ch == U':' && peek_punct(c, "::"));
    }
    case TokenKind::Close: return false;
  }
  return false;
}

}  // namespace quarvel::syntax::detail
