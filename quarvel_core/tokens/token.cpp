#include "tokens/token.h"

#include "base/abandon.h"

namespace quarvel::tokens {

TokenIndex TokenBuffer::open_group(Delimiter delim, SpanId open_span, SpanId whole_span) {
  auto index = static_cast<uint32_t>(tokens_.size());
  tokens_.push_back({TokenKind::Open, static_cast<uint8_t>(delim), 0, open_span.value(), 0, whole_span.value()});
  return TokenIndex(index);
}

void TokenBuffer::close_group(TokenIndex open, SpanId close_span) {
  Token& o = tokens_[open.value()];
  o.a = static_cast<uint32_t>(tokens_.size());
  tokens_.push_back({TokenKind::Close, o.flags, 0, close_span.value(), open.value(), 0});
}

void Token::wrong_kind(const char* accessor) {
  abandon(std::string("quarvel internal error: Token::") + accessor + " read on a token of another kind");
}

SpanId TokenRange::span() const {
  if (empty()) return SpanId::call_site();
  const Token& first = (*buffer)[begin];
  return first.kind == TokenKind::Open ? first.whole_span() : first.span_id();
}

SpanId TokenRange::span_start() const {
  if (empty()) return SpanId::call_site();
  for (uint32_t i = begin.value(); i < end.value(); ++i) {
    const Token& t = buffer->at(i);
    if (!is_invisible_delimiter(t)) return t.span_id();
  }
  return (*buffer)[begin].span_id();
}

SpanId TokenRange::span_end() const {
  if (empty()) return SpanId::call_site();
  for (uint32_t i = end.value(); i > begin.value(); --i) {
    const Token& t = buffer->at(i - 1);
    if (!is_invisible_delimiter(t)) return t.span_id();
  }
  return buffer->at(end.value() - 1).span_id();
}

void TokenBuffer::append(const TokenRange& range) {
  if (!range.buffer) return;
  const TokenBuffer& other = *range.buffer;
  const uint32_t begin = range.begin.value();
  const uint32_t end = range.end.value();
  // Group partners are stored as absolute indices; shift them by the
  // distance between the two positions.
  const auto shift = static_cast<int64_t>(tokens_.size()) - static_cast<int64_t>(begin);
  if (begin > end || end > other.size()) return abandon("quarvel internal error: token range out of bounds");
  for (uint32_t i = begin; i < end; ++i) {
    Token t = other.tokens_[i];
    // A group must lie wholly inside the range, or the re-based partner
    // index would point outside this buffer.
    if ((t.kind == TokenKind::Open && t.partner().value() >= end) ||
        (t.kind == TokenKind::Close && t.partner().value() < begin))
      return abandon("quarvel internal error: token range splits a group");
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal: t.a = store_text(other.text_of(t)); break;
      case TokenKind::Open:
      case TokenKind::Close: t.a = static_cast<uint32_t>(static_cast<int64_t>(t.a) + shift); break;
      case TokenKind::Punct: break;
    }
    tokens_.push_back(t);
  }
}

bool TokenBuffer::assign_wire(const Token* records, size_t count, const char* text, size_t text_len) {
  tokens_.assign(records, records + count);
  text_.assign(text, text_len);
  span_info_.clear();
  // Every record is checked before anything reads through it: text ranges
  // must lie in the arena and each Open must name the Close that balances
  // it, so a corrupt buffer is refused instead of read out of bounds.
  std::vector<uint32_t> open_stack;
  for (size_t i = 0; i < count; ++i) {
    const Token& t = tokens_[i];
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        if (t.a > text_len || t.b > text_len - t.a) return false;
        break;
      case TokenKind::Punct: break;
      case TokenKind::Open:
        if (t.flags > static_cast<uint8_t>(Delimiter::None)) return false;
        open_stack.push_back(static_cast<uint32_t>(i));
        break;
      case TokenKind::Close:
        if (open_stack.empty() || tokens_[open_stack.back()].a != i || tokens_[open_stack.back()].flags != t.flags)
          return false;
        tokens_[i].a = open_stack.back();
        open_stack.pop_back();
        break;
      default: return false;
    }
  }
  return open_stack.empty();
}

}  // namespace quarvel::tokens
