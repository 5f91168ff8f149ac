// Parsing text of its own, such as a string literal's value
// (`bound = "T: Clone"`, `with = "a::b"`): the text is lexed with every
// token at the literal's span, and the node comes back with the buffer it
// points into.
#pragma once

#include <memory>
#include <string_view>

#include "syntax/imports.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

// The whole of `text` as one node read by `parse` (parse_path, parse_type,
// parse_expr, ...); a token left over, or nesting too deep, is an error.
template <typename T>
[[nodiscard]] ParseResult<Owned<T>> parse_str(std::string_view text, SpanId span, ParseResult<T> (*parse)(Cursor&)) {
  ParseResult<TokenBuffer> tokens = lex_at(text, span);
  if (!tokens) return propagate(tokens);
  auto buffer = std::make_shared<const TokenBuffer>(std::move(*tokens));
  ParseResult<T> node = parse_all<T>(Cursor(*buffer), parse);
  if (!node) {
    // The end of the text is the end of the literal, not the call site.
    ParseError error = std::move(node).error();
    if (error.span.is_call_site()) error.span = span;
    return unexpected(std::move(error));
  }
  return Owned<T>{std::move(buffer), std::move(*node)};
}

}  // namespace quarvel::syntax
