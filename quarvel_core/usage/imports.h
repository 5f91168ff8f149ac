// The modules whose names the usage analysis reads unqualified (each module's
// names.h lists them).
#pragma once

#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::usage {

using namespace tokens::names;
using namespace syntax::names;

}  // namespace quarvel::usage
