// The modules whose names the derive drivers reads unqualified (each module's
// names.h lists them).
#pragma once

#include "error/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::derive {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;

}  // namespace quarvel::derive
