// The modules whose names the conversion protocol reads unqualified (each module's
// names.h lists them).
#pragma once

#include "ast/names.h"
#include "error/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::from_meta {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;
using namespace ast::names;

}  // namespace quarvel::from_meta
