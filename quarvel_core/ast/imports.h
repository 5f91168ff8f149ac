// The modules whose names the meta-item and body containers reads unqualified (each module's
// names.h lists them).
#pragma once

#include "error/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::ast {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;

}  // namespace quarvel::ast
