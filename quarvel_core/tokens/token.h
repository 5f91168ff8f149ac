// The flat token-tree buffer. Token trees live in one vector of 16-byte
// records; an opening delimiter stores the index of its closing partner so
// a whole group is skipped in one step and nothing is allocated per group.
// The same record is the wire form of the bridge to Rust.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ids.h"

namespace quarvel {

enum class TokenKind : uint8_t {
  Ident = 0,    // text = identifier without `r#`; flags = kRaw when raw
  Punct = 1,    // a = the character; flags = kJoint when joined to the next
  Literal = 2,  // text = the literal's exact source text
  Open = 3,     // flags = Delimiter; a = index of the Close; b = whole span
  Close = 4,    // flags = Delimiter; span = the closing delimiter's span
};

enum class Delimiter : uint8_t { Parenthesis = 0, Brace = 1, Bracket = 2, None = 3 };

enum class Spacing : uint8_t { Alone = 0, Joint = 1 };

inline constexpr uint8_t kRaw = 1;
inline constexpr uint8_t kJoint = 1;

// One token record. For Open the span is the opening delimiter's span and
// `b` holds the span of the whole group.
struct Token {
  TokenKind kind;
  uint8_t flags;
  uint16_t reserved;
  uint32_t span;
  uint32_t a;
  uint32_t b;

  SpanId span_id() const { return SpanId(span); }
  Delimiter delimiter() const { return static_cast<Delimiter>(flags); }
  bool is_raw() const { return kind == TokenKind::Ident && (flags & kRaw) != 0; }
  Spacing spacing() const { return (flags & kJoint) ? Spacing::Joint : Spacing::Alone; }
  char32_t punct() const { return static_cast<char32_t>(a); }
  SpanId whole_span() const { return SpanId(b); }
};
static_assert(sizeof(Token) <= 16, "token records stay small");

// Line and column of a span made by the lexer (1-based). Spans that came
// through the bridge have no position on this side.
struct SourcePos {
  uint32_t line = 0;
  uint32_t column = 0;
};

struct SpanInfo {
  SourcePos start;
  SourcePos end;
};

// An owned sequence of token trees with its text arena. Identifier and
// literal records point into `text` by offset and length.
class TokenBuffer {
 public:
  TokenBuffer() = default;

  const std::vector<Token>& tokens() const { return tokens_; }
  const std::string& text() const { return text_; }
  size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }
  const Token& operator[](TokenIndex i) const { return tokens_[i.value()]; }
  const Token& at(size_t i) const { return tokens_[i]; }

  std::string_view text_of(const Token& t) const { return std::string_view(text_).substr(t.a, t.b); }

  void push_ident(std::string_view name, SpanId span, bool raw = false);
  void push_punct(char32_t ch, Spacing spacing, SpanId span);
  // Sets the spacing of the punct record `i` (other records are left alone).
  void set_spacing(TokenIndex i, Spacing spacing) {
    Token& t = tokens_[i.value()];
    if (t.kind == TokenKind::Punct) t.flags = static_cast<uint8_t>(spacing);
  }
  void push_literal(std::string_view source_text, SpanId span);
  // Opens a group; returns the index to pass to close_group.
  TokenIndex open_group(Delimiter delim, SpanId open_span, SpanId whole_span);
  void close_group(TokenIndex open, SpanId close_span);
  // Appends the records [begin, end) of another buffer, re-basing offsets.
  void append(const TokenBuffer& other, size_t begin, size_t end);
  void append(const TokenBuffer& other) { append(other, 0, other.size()); }

  // Builds a buffer from wire records, checking every offset and that groups
  // nest. Returns false on a malformed buffer.
  bool assign_wire(const Token* records, size_t count, const char* text, size_t text_len);

  // Span positions, filled only by the lexer.
  std::vector<SpanInfo>& span_info() { return span_info_; }
  const std::vector<SpanInfo>& span_info() const { return span_info_; }
  const SpanInfo* position(SpanId span) const {
    const uint32_t at = span.location().value();
    return at < span_info_.size() ? &span_info_[at] : nullptr;
  }

 private:
  std::vector<Token> tokens_;
  std::string text_;
  std::vector<SpanInfo> span_info_;
};

}  // namespace quarvel
