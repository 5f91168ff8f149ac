// A read position in a token buffer: the range from the position to the end
// of the scope (the Close record of the enclosing group, or the buffer's
// end).
// A cursor is a copyable value; reading gives the token and the cursor after
// it, and never changes the cursor in place. Invisible (None-delimited)
// groups are looked through unless a caller asks for one with `group`.
#pragma once

#include <optional>
#include <string_view>

#include "tokens/token.h"

namespace quarvel::tokens {

struct IdentResult;
struct PunctResult;
struct LiteralResult;
struct GroupResult;

class Cursor {
 public:
  Cursor() = default;
  // The whole buffer.
  explicit Cursor(const TokenBuffer& buffer) : rest_(TokenRange::whole(buffer)) {}
  // The range, from its beginning; `range.end` ends the scope.
  explicit Cursor(TokenRange range) : rest_(range) {}

  const TokenBuffer& buffer() const { return *rest_.buffer; }
  TokenIndex pos() const { return rest_.begin; }
  TokenIndex end() const { return rest_.end; }
  // What is left of the scope, from the position.
  TokenRange rest() const { return rest_; }
  // The empty range at the position.
  TokenRange empty_here() const { return TokenRange::empty_at(*rest_.buffer, rest_.begin); }

  // True when no token is left in this scope (invisible groups looked through).
  bool eof() const { return visible().rest_.empty(); }

  // The current token with invisible delimiters skipped; nullptr at the end.
  const Token* token() const {
    Cursor c = visible();
    return c.rest_.empty() ? nullptr : &buffer()[c.rest_.begin];
  }

  // The cursor past the current token tree (a whole group in one step).
  Cursor next() const {
    Cursor c = visible();
    if (c.rest_.empty()) return c;
    const Token& t = buffer()[c.rest_.begin];
    c.rest_.begin = (t.kind == TokenKind::Open ? t.partner() : c.rest_.begin).next();
    return c;
  }

  // The span of the current token, or of the scope's closing delimiter at
  // the end (the call site when the scope is the whole buffer).
  SpanId span() const {
    Cursor c = visible();
    if (!c.rest_.empty()) return buffer()[c.rest_.begin].span_id();
    if (rest_.end.value() < buffer().size()) return buffer()[rest_.end].span_id();
    return SpanId::call_site();
  }

  // An identifier (keywords included).
  std::optional<IdentResult> ident() const;

  std::optional<PunctResult> punct() const;

  std::optional<LiteralResult> literal() const;

  // A group with the given delimiter. Asking for Delimiter::None finds an
  // invisible group instead of looking through it.
  std::optional<GroupResult> group(Delimiter delim) const;

  // Moves over the Open and Close records of invisible groups.
  Cursor visible() const {
    Cursor c = *this;
    while (!c.rest_.empty() && is_invisible_delimiter(buffer()[c.rest_.begin])) c.rest_.begin = c.rest_.begin.next();
    return c;
  }

  friend bool operator==(const Cursor& a, const Cursor& b) {
    return a.rest_.buffer == b.rest_.buffer && a.rest_.begin == b.rest_.begin && a.rest_.end == b.rest_.end;
  }

 private:
  TokenRange rest_;
};

struct IdentResult {
  std::string_view name;
  bool raw;
  SpanId span;
  Cursor after;
};

struct PunctResult {
  char32_t ch;
  Spacing spacing;
  SpanId span;
  Cursor after;
};

struct LiteralResult {
  std::string_view text;
  SpanId span;
  Cursor after;
};

struct GroupResult {
  Cursor inside;
  SpanId open_span;
  SpanId close_span;
  SpanId whole_span;
  Cursor after;
};

inline std::optional<IdentResult> Cursor::ident() const {
  const Token* t = token();
  if (!t || t->kind != TokenKind::Ident) return std::nullopt;
  return IdentResult{buffer().text_of(*t), t->is_raw(), t->span_id(), next()};
}

inline std::optional<PunctResult> Cursor::punct() const {
  const Token* t = token();
  if (!t || t->kind != TokenKind::Punct) return std::nullopt;
  return PunctResult{t->punct(), t->spacing(), t->span_id(), next()};
}

inline std::optional<LiteralResult> Cursor::literal() const {
  const Token* t = token();
  if (!t || t->kind != TokenKind::Literal) return std::nullopt;
  return LiteralResult{buffer().text_of(*t), t->span_id(), next()};
}

inline std::optional<GroupResult> Cursor::group(Delimiter delim) const {
  Cursor c = delim == Delimiter::None ? *this : visible();
  if (c.rest_.empty()) return std::nullopt;
  const Token& t = buffer()[c.rest_.begin];
  if (t.kind != TokenKind::Open || t.delimiter() != delim) return std::nullopt;
  const TokenIndex close = t.partner();
  Cursor after = c;
  after.rest_.begin = close.next();
  const Cursor inside(TokenRange{c.rest_.buffer, c.rest_.begin.next(), close});
  return GroupResult{inside, t.span_id(), buffer()[close].span_id(), t.whole_span(), after};
}

}  // namespace quarvel::tokens
