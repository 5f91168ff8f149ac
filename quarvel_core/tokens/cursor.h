// A read position in a token buffer: the buffer, the position and the end of
// the scope (the Close record of the enclosing group, or the buffer's end).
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
  explicit Cursor(const TokenBuffer& buffer)
      : buffer_(&buffer), pos_(0), end_(static_cast<uint32_t>(buffer.size())) {}
  Cursor(const TokenBuffer& buffer, uint32_t pos, uint32_t end) : buffer_(&buffer), pos_(pos), end_(end) {}

  const TokenBuffer& buffer() const { return *buffer_; }
  uint32_t pos() const { return pos_; }
  uint32_t end() const { return end_; }
  TokenIndex index() const { return TokenIndex(pos_); }

  // True when no token is left in this scope (invisible groups looked through).
  bool eof() const { return visible().pos_ >= end_; }

  // The current token with invisible delimiters skipped; nullptr at the end.
  const Token* token() const {
    Cursor c = visible();
    return c.pos_ < end_ ? &buffer_->at(c.pos_) : nullptr;
  }

  // The cursor past the current token tree (a whole group in one step).
  Cursor next() const {
    Cursor c = visible();
    if (c.pos_ >= end_) return c;
    const Token& t = buffer_->at(c.pos_);
    c.pos_ = t.kind == TokenKind::Open ? t.a + 1 : c.pos_ + 1;
    return c;
  }

  // The span of the current token, or of the scope's closing delimiter at
  // the end (the call site when the scope is the whole buffer).
  SpanId span() const {
    Cursor c = visible();
    if (c.pos_ < end_) return buffer_->at(c.pos_).span_id();
    if (end_ < buffer_->size()) return buffer_->at(end_).span_id();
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
    while (c.pos_ < c.end_) {
      const Token& t = c.buffer_->at(c.pos_);
      if ((t.kind == TokenKind::Open || t.kind == TokenKind::Close) && t.delimiter() == Delimiter::None)
        ++c.pos_;
      else
        break;
    }
    return c;
  }

  friend bool operator==(const Cursor& a, const Cursor& b) {
    return a.buffer_ == b.buffer_ && a.pos_ == b.pos_ && a.end_ == b.end_;
  }

 private:
  const TokenBuffer* buffer_ = nullptr;
  uint32_t pos_ = 0;
  uint32_t end_ = 0;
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
  return IdentResult{buffer_->text_of(*t), t->is_raw(), t->span_id(), next()};
}

inline std::optional<PunctResult> Cursor::punct() const {
  const Token* t = token();
  if (!t || t->kind != TokenKind::Punct) return std::nullopt;
  return PunctResult{t->punct(), t->spacing(), t->span_id(), next()};
}

inline std::optional<LiteralResult> Cursor::literal() const {
  const Token* t = token();
  if (!t || t->kind != TokenKind::Literal) return std::nullopt;
  return LiteralResult{buffer_->text_of(*t), t->span_id(), next()};
}

inline std::optional<GroupResult> Cursor::group(Delimiter delim) const {
  Cursor c = delim == Delimiter::None ? *this : visible();
  if (c.pos_ >= end_) return std::nullopt;
  const Token& t = buffer_->at(c.pos_);
  if (t.kind != TokenKind::Open || t.delimiter() != delim) return std::nullopt;
  const Token& close = buffer_->at(t.a);
  Cursor after = c;
  after.pos_ = t.a + 1;
  return GroupResult{Cursor(*buffer_, c.pos_ + 1, t.a), t.span_id(), close.span_id(), t.whole_span(),
                     after};
}

}  // namespace quarvel::tokens
