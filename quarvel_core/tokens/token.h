// The flat token-tree buffer. Token trees live in one vector of 16-byte
// records; an opening delimiter stores the index of its closing partner so
// a whole group is skipped in one step and nothing is allocated per group.
// The same record is the wire form of the bridge to Rust. A TokenRange
// names the records [begin, end) of one buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/abandon.h"
#include "base/ids.h"

namespace quarvel::tokens {

enum class TokenKind : uint8_t {
  Ident = 0,    // text = identifier without `r#`; flags = kRaw when raw
  Punct = 1,    // the character; flags = kJoint when joined to the next
  Literal = 2,  // text = the literal's exact source text
  Open = 3,     // flags = Delimiter; the index of its Close; the whole span
  Close = 4,    // flags = Delimiter; the index of its Open
};

enum class Delimiter : uint8_t { Parenthesis = 0, Brace = 1, Bracket = 2, None = 3 };

enum class Spacing : uint8_t { Alone = 0, Joint = 1 };

inline constexpr uint8_t kRaw = 1;
inline constexpr uint8_t kJoint = 1;

// Where an identifier's or a literal's text lies in its buffer's arena.
struct TextRange {
  uint32_t offset;
  uint32_t length;
};

// One token record, laid out as the bridge's `WireToken`:
//
//   byte 0      kind
//   byte 1      flags: the Delimiter of Open and Close, kRaw of Ident,
//               kJoint of Punct
//   bytes 2-3   reserved, zero
//   bytes 4-7   span: the token's own; for Open the opening delimiter's,
//               for Close the closing one's
//   bytes 8-11  a, by kind: Ident and Literal the text's offset in the
//               arena, Punct the character, Open the index of its Close,
//               Close the index of its Open
//   bytes 12-15 b, by kind: Ident and Literal the text's length, Open the
//               span of the whole group; unused (zero) otherwise
//
// `a` and `b` are read through the accessors below, which check the kind.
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
  // Punct: the character.
  char32_t punct() const {
    expect(kind == TokenKind::Punct, "punct");
    return static_cast<char32_t>(a);
  }
  // Open: the span of the whole group.
  SpanId whole_span() const {
    expect(kind == TokenKind::Open, "whole_span");
    return SpanId(b);
  }
  // Open: the index of its Close; Close: the index of its Open.
  TokenIndex partner() const {
    expect(kind == TokenKind::Open || kind == TokenKind::Close, "partner");
    return TokenIndex(a);
  }
  // Ident and Literal: where the text lies in the arena.
  TextRange text_range() const {
    const bool has_text = kind == TokenKind::Ident || kind == TokenKind::Literal;
    expect(has_text, "text_range");
    // No text for another kind, so that the read stays inside the arena.
    return has_text ? TextRange{a, b} : TextRange{0, 0};
  }

 private:
  // A payload read for the wrong kind is an internal fault, never input:
  // it abandons the expansion, and the accessor reads on.
  static void expect(bool kind_matches, const char* accessor) {
    if (!kind_matches) wrong_kind(accessor);
  }
  static void wrong_kind(const char* accessor);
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

struct TokenRange;

// Open or Close record of an invisible group.
inline bool is_invisible_delimiter(const Token& t) {
  return (t.kind == TokenKind::Open || t.kind == TokenKind::Close) && t.delimiter() == Delimiter::None;
}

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

  std::string_view text_of(const Token& t) const {
    const TextRange r = t.text_range();
    return std::string_view(text_).substr(r.offset, r.length);
  }

  // Room for `tokens` records and `text` bytes of identifiers and literals.
  void reserve(size_t tokens, size_t text) {
    tokens_.reserve(tokens);
    text_.reserve(text);
  }

  // The pushes are defined here, inline: code generation makes every
  // output token with one of them.
  void push_ident(std::string_view name, SpanId span, bool raw = false) {
    const uint32_t offset = store_text(name);
    tokens_.push_back(
        {TokenKind::Ident, raw ? kRaw : uint8_t{0}, 0, span.value(), offset, static_cast<uint32_t>(name.size())});
  }
  void push_punct(char32_t ch, Spacing spacing, SpanId span) {
    tokens_.push_back({TokenKind::Punct, static_cast<uint8_t>(spacing), 0, span.value(), static_cast<uint32_t>(ch), 0});
  }
  // Sets the spacing of the punct record `i` (other records are left alone).
  void set_spacing(TokenIndex i, Spacing spacing) {
    Token& t = tokens_[i.value()];
    if (t.kind == TokenKind::Punct) t.flags = static_cast<uint8_t>(spacing);
  }
  void push_literal(std::string_view source_text, SpanId span) {
    const uint32_t offset = store_text(source_text);
    tokens_.push_back({TokenKind::Literal, 0, 0, span.value(), offset, static_cast<uint32_t>(source_text.size())});
  }
  // Opens a group; returns the index to pass to close_group.
  TokenIndex open_group(Delimiter delim, SpanId open_span, SpanId whole_span);
  void close_group(TokenIndex open, SpanId close_span);
  // Appends the records of `range` (of another buffer), re-basing offsets.
  // The range must hold whole groups.
  void append(const TokenRange& range);
  void append(const TokenBuffer& other);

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
  uint32_t store_text(std::string_view s) {
    const auto offset = static_cast<uint32_t>(text_.size());
    text_.append(s);
    return offset;
  }

  std::vector<Token> tokens_;
  std::string text_;
  std::vector<SpanInfo> span_info_;
};

// The records [begin, end) of one buffer: the tokens of a syntax node, the
// scope a cursor reads, a piece the token builder copies. Empty without a
// buffer.
struct TokenRange {
  const TokenBuffer* buffer = nullptr;
  TokenIndex begin = TokenIndex(0);
  TokenIndex end = TokenIndex(0);

  static TokenRange whole(const TokenBuffer& b) {
    return TokenRange{&b, TokenIndex(0), TokenIndex(static_cast<uint32_t>(b.size()))};
  }
  // The records [first, last) of `b`.
  static TokenRange of(const TokenBuffer& b, uint32_t first, uint32_t last) {
    return TokenRange{&b, TokenIndex(first), TokenIndex(last)};
  }
  // The empty range at `at`.
  static TokenRange empty_at(const TokenBuffer& b, TokenIndex at) { return TokenRange{&b, at, at}; }

  bool empty() const { return buffer == nullptr || begin >= end; }
  uint32_t size() const { return empty() ? 0 : end.value() - begin.value(); }
  // The one span of the node these records hold, as syn's `Spanned::span()`
  // gives it on a stable compiler: the span of the first token tree, which
  // for a group (an invisible one too) is the whole group's. The call site
  // when empty.
  SpanId span() const;
  // Span of the first visible token (invisible delimiters skipped).
  SpanId span_start() const;
  // Span of the last visible token; a trailing group gives its closing
  // delimiter's span.
  SpanId span_end() const;
};

inline void TokenBuffer::append(const TokenBuffer& other) { append(TokenRange::whole(other)); }

}  // namespace quarvel::tokens
