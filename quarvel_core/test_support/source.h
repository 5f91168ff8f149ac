// Rust source text lexed for a test, and the text a span range covers.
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

  // The text from the start of `span.start` to the end of `span.end`, for
  // one-line ASCII sources; empty for the call site.
  std::string covered(SpanRange span) const {
    const SpanInfo* first = tokens.position(span.start);
    const SpanInfo* last = tokens.position(span.end);
    if (!first || !last) return "";
    const size_t begin = first->start.column - 1;
    const size_t end = last->end.column - 1;
    return end > begin ? text.substr(begin, end - begin) : "";
  }
};

}  // namespace quarvel::test_support
