// The modules whose names the tools reads unqualified (each module's
// names.h lists them).
#pragma once

#include "derive/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::tools {

using namespace tokens::names;
using namespace syntax::names;
using namespace derive::names;

}  // namespace quarvel::tools
