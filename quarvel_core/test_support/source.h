// Rust source text lexed for a test, and the text a span covers.
// Used by the tests only.
#pragma once

#include <stdexcept>
#include <string>

#include "error/error.h"
#include "syntax/lexer.h"
#include "test_support/imports.h"

namespace quarvel::test_support {

struct Source {
  std::string text;
  TokenBuffer tokens;

  explicit Source(std::string source) : text(std::move(source)) {
    ParseResult<TokenBuffer> r = lex(text);
    if (!r) throw std::runtime_error("lexing failed: " + r.error().message);
    tokens = std::move(*r);
  }

  // The text `span` covers (a token's text; a whole group for a group's
  // span), for one-line ASCII sources; empty for the call site.
  std::string covered(SpanId span) const {
    const SpanInfo* at = tokens.position(span);
    if (!at) return "";
    const size_t begin = at->start.column - 1;
    const size_t end = at->end.column - 1;
    return end > begin ? text.substr(begin, end - begin) : "";
  }
};

}  // namespace quarvel::test_support
