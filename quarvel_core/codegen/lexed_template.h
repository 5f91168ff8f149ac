// Templates of the token builder lexed by the compiler: `"...#ty..."_q` is
// a `Template` whose token records are a static table built at compile
// time, so writing generated code never lexes text at run time.
//
// The compile-time lexer covers the Rust that templates are written in,
// ASCII only: identifiers (raw ones too), lifetimes, punctuation, groups,
// numbers, and string, byte string, raw string and character literals,
// each with a suffix. It makes the same records as the lexer with every
// token at one span, except that the span is left for the expansion to
// stamp. Anything else (a comment, a non-ASCII character, an unclosed
// group) stops the compilation at the template.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "codegen/imports.h"
#include "syntax/lexer.h"
#include "tokens/token.h"

namespace quarvel::codegen {

// A lexed template: its records, whose identifiers and literals point into
// `source` by offset and length, and the text itself. Groups are balanced.
struct Template {
  const Token* tokens = nullptr;
  size_t size = 0;
  std::string_view source;

  const Token& at(size_t i) const { return tokens[i]; }
  std::string_view text_of(const Token& t) const { return source.substr(t.a, t.b); }
};

namespace template_detail {

// A template's text as a template argument.
template <size_t N>
struct Text {
  char chars[N]{};
  consteval Text(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(chars, N - 1); }
};

constexpr bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ident_continue(char c) { return is_ident_start(c) || is_digit(c); }
constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Reached only in constant evaluation, where calling it is the error that
// names the problem in the compiler's message.
void template_does_not_lex(const char* why);

// Lexes `src` into `out` (when given) and returns the number of records.
// Run twice by the compiler: once to count, once to fill a table of that
// size.
constexpr size_t lex(std::string_view src, Token* out) {
  size_t n = 0;
  size_t stack[64]{};
  size_t depth = 0;
  const auto at = [&](size_t i) { return i < src.size() ? src[i] : '\0'; };
  const auto emit = [&](Token t) {
    if (out) out[n] = t;
    ++n;
  };
  const auto text = [&](TokenKind kind, uint8_t flags, size_t begin, size_t end) {
    emit({kind, flags, 0, 0, static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)});
  };
  const auto ident_end = [&](size_t i) {
    while (is_ident_continue(at(i))) ++i;
    return i;
  };
  // A literal [begin, end) and the suffix that follows it directly.
  const auto literal = [&](size_t begin, size_t end) {
    if (is_ident_start(at(end))) end = ident_end(end);
    text(TokenKind::Literal, 0, begin, end);
    return end;
  };
  // A quoted body from `open` (the quote character) to its close, escapes
  // skipped; returns the index after the closing quote.
  const auto quoted = [&](size_t open, char quote) {
    size_t i = open + 1;
    for (; at(i) != quote; ++i) {
      if (i >= src.size()) template_does_not_lex("unterminated literal");
      if (at(i) == '\\') ++i;
    }
    return i + 1;
  };
  size_t i = 0;
  while (i < src.size()) {
    const char c = src[i];
    if (is_space(c)) {
      ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == 64) template_does_not_lex("groups nested too deep");
      stack[depth++] = n;
      const Delimiter d = c == '(' ? Delimiter::Parenthesis : c == '[' ? Delimiter::Bracket : Delimiter::Brace;
      emit({TokenKind::Open, static_cast<uint8_t>(d), 0, 0, 0, 0});
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) template_does_not_lex("unexpected closing delimiter");
      const size_t open = stack[--depth];
      const Delimiter d = c == ')' ? Delimiter::Parenthesis : c == ']' ? Delimiter::Bracket : Delimiter::Brace;
      if (out) {
        if (static_cast<Delimiter>(out[open].flags) != d) template_does_not_lex("mismatched closing delimiter");
        out[open].a = static_cast<uint32_t>(n);
      }
      emit({TokenKind::Close, static_cast<uint8_t>(d), 0, 0, static_cast<uint32_t>(open), 0});
      ++i;
    } else if (c == '"') {
      i = literal(i, quoted(i, '"'));
    } else if (c == '\'') {
      if (is_ident_start(at(i + 1)) && at(i + 2) != '\'') {
        // 'a: a joint `'` and the lifetime's name.
        emit({TokenKind::Punct, kJoint, 0, 0, '\'', 0});
        const size_t end = ident_end(i + 1);
        text(TokenKind::Ident, 0, i + 1, end);
        i = end;
      } else {
        i = literal(i, quoted(i, '\''));
      }
    } else if (c == 'b' && (at(i + 1) == '"' || at(i + 1) == '\'')) {
      i = literal(i, quoted(i + 1, at(i + 1)));
    } else if (c == 'r' && at(i + 1) == '#' && is_ident_start(at(i + 2))) {
      // r#name
      const size_t end = ident_end(i + 2);
      text(TokenKind::Ident, kRaw, i + 2, end);
      i = end;
    } else if (c == 'r' && (at(i + 1) == '"' || at(i + 1) == '#')) {
      // r"..." and r#"..."#: closed by a quote and as many hashes.
      size_t j = i + 1;
      while (at(j) == '#') ++j;
      const size_t hashes = j - i - 1;
      if (at(j) != '"') template_does_not_lex("malformed raw string");
      for (++j;; ++j) {
        if (j >= src.size()) template_does_not_lex("unterminated raw string");
        if (at(j) != '"') continue;
        size_t k = 0;
        while (k < hashes && at(j + 1 + k) == '#') ++k;
        if (k == hashes) break;
      }
      i = literal(i, j + 1 + hashes);
    } else if (is_ident_start(c)) {
      const size_t end = ident_end(i);
      if (at(end) == '"' || at(end) == '\'') template_does_not_lex("unknown literal prefix");
      text(TokenKind::Ident, 0, i, end);
      i = end;
    } else if (is_digit(c)) {
      // Integers with `_` and a suffix (`0`, `1_000usize`); no floats.
      size_t end = i;
      while (is_digit(at(end)) || at(end) == '_') ++end;
      // `1.5` and `1.` would be floats; `1.x` and `1..` keep the dot apart.
      const char after_dot = at(end + 1);
      if (at(end) == '.' && after_dot != '.' && after_dot != '_' && !is_ident_start(after_dot))
        template_does_not_lex("float literal");
      i = literal(i, end);
    } else if (syntax::is_punct_char(c)) {
      if (c == '/' && (at(i + 1) == '/' || at(i + 1) == '*')) template_does_not_lex("comment");
      // Joint when another punctuation character follows directly.
      const bool joint =
          syntax::is_punct_char(at(i + 1)) && !(at(i + 1) == '/' && (at(i + 2) == '/' || at(i + 2) == '*'));
      emit({TokenKind::Punct, joint ? kJoint : uint8_t{0}, 0, 0, static_cast<uint32_t>(c), 0});
      ++i;
    } else {
      template_does_not_lex("unknown start of token");
    }
  }
  if (depth != 0) template_does_not_lex("unclosed delimiter");
  return n;
}

template <Text S>
struct Lexed {
  static constexpr size_t kSize = lex(S.view(), nullptr);
  // One spare record so that an empty template has a table too.
  static constexpr std::array<Token, kSize + 1> kTokens = [] {
    std::array<Token, kSize + 1> table{};
    lex(S.view(), table.data());
    return table;
  }();
};

}  // namespace template_detail

// `"let #ident = 0;"_q`: the template lexed by the compiler.
template <template_detail::Text S>
constexpr Template operator""_q() {
  using L = template_detail::Lexed<S>;
  return Template{L::kTokens.data(), L::kSize, S.view()};
}

}  // namespace quarvel::codegen
