// The names of the syntax layer that later modules read unqualified: a module's
// imports.h brings them in with `using namespace syntax::names;`.
#pragma once

#include "syntax/compile_error.h"
#include "syntax/lexer.h"
#include "syntax/literal.h"
#include "syntax/parse_error.h"
#include "syntax/printer.h"

namespace quarvel::syntax::names {

using syntax::decode_string_literal;
using syntax::lex;
using syntax::lex_at;
using syntax::ParseError;
using syntax::ParseResult;
using syntax::print_tokens;
using syntax::string_literal;

}  // namespace quarvel::syntax::names
