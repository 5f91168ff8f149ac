// The modules whose names the syntax layer reads unqualified (each module's
// names.h lists them).
#pragma once

#include "tokens/names.h"

namespace quarvel::syntax {

using namespace tokens::names;

}  // namespace quarvel::syntax
