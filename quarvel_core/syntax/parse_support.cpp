#include "syntax/parse_support.h"

#include <algorithm>
#include <iterator>

namespace quarvel::syntax::detail {

Cursor skip_closes(Cursor c) {
  uint32_t pos = c.pos();
  const TokenBuffer& buf = c.buffer();
  while (pos < c.end()) {
    const Token& t = buf.at(pos);
    if (t.kind != TokenKind::Close || t.delimiter() != Delimiter::None) break;
    ++pos;
  }
  return Cursor(buf, pos, c.end());
}

TokenRange range_between(const Cursor& start, const Cursor& end) {
  uint32_t begin = start.visible().pos();
  return TokenRange{&start.buffer(), begin, std::max(begin, end.pos())};
}

TokenRange range_of_group(const Cursor& start, const Cursor& after) {
  uint32_t begin = skip_closes(start).pos();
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

ParseError expected_end(const Cursor& at, std::string_view what) {
  if (at.eof()) return ParseError("unexpected end of input, expected " + std::string(what), at.span());
  return expected(at, what);
}

bool is_reserved(std::string_view word) {
  // Sorted, for a binary search: identifiers are looked up often.
  static constexpr std::string_view kReserved[] = {
      "Self",  "abstract", "as",     "async",    "await", "become",  "box",   "break",  "const",  "continue",
      "crate", "do",       "dyn",    "else",     "enum",  "extern",  "false", "final",  "fn",     "for",
      "gen",   "if",       "impl",   "in",       "let",   "loop",    "macro", "match",  "mod",    "move",
      "mut",   "override", "priv",   "pub",      "ref",   "return",  "self",  "static", "struct", "super",
      "trait", "true",     "try",    "type",     "typeof", "unsafe", "unsized", "use",  "virtual", "where",
      "while", "yield"};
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
  if (!id || (!id->raw && (is_reserved(id->name) || id->name == "_")))
    return unexpected(expected(c, "identifier"));
  return parse_ident_any(c);
}

ParseResult<Lifetime> parse_lifetime(Cursor& c) {
  if (!peek_lifetime(c)) return unexpected(expected(c, "lifetime"));
  Cursor start = c;
  Cursor cur = c.next();
  Lifetime lt;
  auto ident = parse_ident_any(cur);
  if (!ident) return unexpected(std::move(ident).error());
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
    case TokenKind::Open:
      return true;
    case TokenKind::Ident: {
      auto id = c.ident();
      return id->raw || (id->name != "as" && id->name != "else" && id->name != "in");
    }
    case TokenKind::Punct: {
      char32_t ch = t->punct();
      return ch == U'-' || ch == U'!' || ch == U'*' || ch == U'&' || ch == U'|' || ch == U'<' ||
             ch == U'.' || ch == U'\'' || ch == U'#' || (ch == U':' && peek_punct(c, "::"));
    }
    case TokenKind::Close:
      return false;
  }
  return false;
}

}  // namespace quarvel::syntax::detail
