// Small helpers shared by the generators: the values they interpolate into
// their templates, on top of the token builder.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/ast.h"
#include "tokens/quote.h"

namespace quarvel::codegen {

// A string literal denoting `text`, at the call site.
TokenBuffer str_lit(std::string_view text);

// The string literals of `names`, separated by commas.
TokenBuffer str_lits(const std::vector<std::string_view>& names);

// The tokens of a node, each with its own span.
TokenBuffer node_tokens(const syntax::Node& node);

}  // namespace quarvel::codegen
