// The lexer: Rust source text to token trees. It serves the tests (fixtures
// are written as Rust text), the expand tool, the token builder's templates
// and the parsing of a string literal's contents (`bound = "T: Clone"`).
//
// Tokens come out as a proc-macro would see them: a lifetime is a joint `'`
// followed by an identifier, a doc comment is the attribute it stands for
// (`/// x` is `# [doc = " x"]`, `//! x` is `# ! [doc = " x"]`), a punct is
// joint when another punctuation character follows it directly. `$crate`
// is one identifier, as a `macro_rules!` expansion hands it on; in text
// lexed from inside a literal it is `$` and `crate`.
#pragma once

#include <string_view>

#include "syntax/imports.h"
#include "syntax/parse_error.h"
#include "tokens/token.h"

namespace quarvel::syntax {

// The characters that make up punctuation tokens.
constexpr bool is_punct_char(char c) {
  switch (c) {
    // clang-format off
    case '~': case '!': case '@': case '#': case '$': case '%': case '^': case '&': case '*':
    case '-': case '=': case '+': case '|': case ';': case ':': case ',': case '<': case '.':
    case '>': case '/': case '?': case '\'':
      return true;
    default:
      return false;
      // clang-format on
  }
}

// Lexes source text. Every token gets its own span, an index into
// `span_info()` holding its start and end (line and column, 1-based; the
// end is the position just past the token's last character). A group
// records three spans: its opening delimiter, its closing delimiter and the
// whole group. The tokens of a doc comment share the comment's span.
//
// Malformed text gives an error; its spans are the call site, and its
// position (start and end) goes to `error_at` when given.
[[nodiscard]] ParseResult<TokenBuffer> lex(std::string_view source, SpanInfo* error_at = nullptr);

// Lexes `text` with every token at `span`, for text that stands inside one
// token of the input, such as a string literal's value. `span_info()` stays
// empty; an error is reported at `span`.
[[nodiscard]] ParseResult<TokenBuffer> lex_at(std::string_view text, SpanId span);

}  // namespace quarvel::syntax
