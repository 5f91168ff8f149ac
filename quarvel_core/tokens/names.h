// The names of the token layer that later modules read unqualified: a module's
// imports.h brings them in with `using namespace tokens::names;`.
#pragma once

#include "tokens/cursor.h"
#include "tokens/token.h"

namespace quarvel::tokens::names {

using tokens::Cursor;
using tokens::Delimiter;
using tokens::GroupResult;
using tokens::IdentResult;
using tokens::kJoint;
using tokens::kRaw;
using tokens::LiteralResult;
using tokens::PunctResult;
using tokens::SourcePos;
using tokens::Spacing;
using tokens::SpanInfo;
using tokens::Token;
using tokens::TokenBuffer;
using tokens::TokenKind;
using tokens::TokenRange;

}  // namespace quarvel::tokens::names
