// Rendering of errors as compile-error tokens: one
// `::core::compile_error! { "message" }` per error, in order, every token of
// it (the path, the `!`, the braces and the literal) at the error's one
// span.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/imports.h"
#include "syntax/parse_error.h"
#include "tokens/token.h"

namespace quarvel::syntax {

// The source text of a string literal denoting `value`.
std::string string_literal(std::string_view value);

void write_compile_error(TokenBuffer& out, const ParseError& error);
TokenBuffer render_compile_errors(const std::vector<ParseError>& errors);

}  // namespace quarvel::syntax
