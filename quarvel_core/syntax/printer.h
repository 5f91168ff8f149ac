// Token streams back to Rust text. The text lexes back to the same tokens:
// joint punctuation is glued to what follows, and a space goes wherever two
// tokens would otherwise run together (`a b`, `1 .`, `= =`). A few spaces
// more (after `,` and `;`, around `=` and braces) keep generated code
// readable. Invisible groups print as their contents.
#pragma once

#include <cstddef>
#include <string>

#include "syntax/imports.h"
#include "tokens/token.h"

namespace quarvel::syntax {

// The records of the range as text.
std::string print_tokens(const TokenRange& range);

inline std::string print_tokens(const TokenBuffer& buffer) { return print_tokens(TokenRange::whole(buffer)); }

}  // namespace quarvel::syntax
