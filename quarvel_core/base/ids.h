// Typed 32-bit indices. Spans and tokens are referred to by index, never by
// pointer, so that token buffers can be copied across the C boundary as flat
// arrays. A distinct type per index keeps them from being mixed up.
#pragma once

#include <cstdint>

namespace quarvel {

// A span is an index into the span table of the call: the Rust side of the
// bridge keeps the rustc spans, the lexer keeps line and column positions.
// `call_site()` stands for the derive's call site.
class SpanId {
 public:
  constexpr SpanId() = default;
  constexpr explicit SpanId(uint32_t value) : value_(value) {}
  static constexpr SpanId call_site() { return SpanId(); }
  // Located at `at` (where rustc shows an error) but resolving names as
  // the call site does. Generated code writes its own locals (`__di`) with
  // it inside an expression that belongs to the user's syntax: an error in
  // the expression lands there, and the local is found whatever macro
  // wrote that syntax.
  static constexpr SpanId call_site_located_at(SpanId at) {
    return at.is_call_site() ? call_site() : SpanId(at.value_ | kCallSiteHygiene);
  }

  constexpr uint32_t value() const { return value_; }
  constexpr bool is_call_site() const { return value_ == kCallSite; }
  // The span whose position this one takes: itself, or the `at` of
  // `call_site_located_at`.
  constexpr SpanId location() const { return is_call_site() ? *this : SpanId(value_ & ~kCallSiteHygiene); }
  friend constexpr bool operator==(SpanId, SpanId) = default;

  static constexpr uint32_t kCallSite = 0xFFFFFFFFu;
  // The flag of `call_site_located_at`; span tables stay below it.
  static constexpr uint32_t kCallSiteHygiene = 0x80000000u;

 private:
  uint32_t value_ = kCallSite;
};

// Position of a token record in a token buffer.
class TokenIndex {
 public:
  constexpr TokenIndex() = default;
  constexpr explicit TokenIndex(uint32_t value) : value_(value) {}
  static constexpr TokenIndex none() { return TokenIndex(); }

  constexpr uint32_t value() const { return value_; }
  constexpr bool is_none() const { return value_ == kNone; }
  // The record after this one.
  constexpr TokenIndex next() const { return TokenIndex(value_ + 1); }
  friend constexpr bool operator==(TokenIndex, TokenIndex) = default;
  friend constexpr auto operator<=>(TokenIndex, TokenIndex) = default;

  static constexpr uint32_t kNone = 0xFFFFFFFFu;

 private:
  uint32_t value_ = kNone;
};

}  // namespace quarvel
