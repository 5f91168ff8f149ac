// Writing nodes back: as tokens (each keeping its span), as Rust text, and
// as a short debug rendering for messages such as "Wasn't able to parse:
// `{}`".
#pragma once

#include <string>

#include "syntax/ast.h"
#include "syntax/imports.h"

namespace quarvel::syntax {

// Appends the tokens of `range` to `out` with their own spans. Invisible
// delimiters that open or close outside the range are left out, so the
// output always nests.
void write_tokens(TokenBuffer& out, const TokenRange& range);
inline void write_tokens(TokenBuffer& out, const Node& node) { write_tokens(out, node.range); }

// Rust source text of the tokens of `range`.
std::string to_text(const TokenRange& range);
inline std::string to_text(const Node& node) { return to_text(node.range); }

// `Name(text)`: the node's kind and its source text, e.g. `Lit::Str("x")`,
// `Attribute(#[quarvel])`, `Expr::Call(f(x))`.
std::string debug_string(const Lit& lit);
std::string debug_string(const Expr& expr);
std::string debug_string(const Type& type);
std::string debug_string(const Path& path);
std::string debug_string(const Meta& meta);
std::string debug_string(const Attribute& attr);
std::string debug_string(const TypeParamBound& bound);
std::string debug_string(const GenericParam& param);
std::string debug_string(const WherePredicate& predicate);

}  // namespace quarvel::syntax
