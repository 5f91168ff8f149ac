// The derive entry of the engine: one call per use of a derive, input tokens
// in, output tokens out. The drivers run the stages in their fixed order; an
// abandoned expansion comes back as its message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "derive/imports.h"
#include "options/derive_table.h"
#include "syntax/parse_error.h"
#include "tokens/token.h"

namespace quarvel::derive {

// The derives, their numbers and rows (`options/derive_table.h`): the list
// the bridge, the tools and the harness read.
using options::derive_name;
using options::derive_named;
using options::derive_numbered;
using options::derive_row;
using options::DeriveId;
using options::DeriveRow;
using options::kDerives;

// What one expansion produced: the generated implementation, or the compile
// errors (one per leaf error, in order) with `tokens` holding their
// compile-error rendering, or, for an abandoned expansion, the message
// (`base/abandon.h`) with no tokens and no errors.
struct Expansion {
  TokenBuffer tokens;
  std::vector<ParseError> errors;
  std::optional<std::string> abandoned;
};

// Parses the input as a derive input and runs the derive's driver. A parse
// failure comes back as errors; so do option errors; an abandoned
// expansion as its message.
Expansion run(DeriveId derive, const TokenBuffer& input);

// The output tokens of `run` (none for an abandoned expansion).
inline TokenBuffer expand(DeriveId derive, const TokenBuffer& input) { return run(derive, input).tokens; }

}  // namespace quarvel::derive
