// The modules whose names the error module reads unqualified (each module's
// names.h lists them).
#pragma once

#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::error {

using namespace tokens::names;
using namespace syntax::names;

}  // namespace quarvel::error
