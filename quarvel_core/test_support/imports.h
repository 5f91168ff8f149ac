// The modules whose names the test helpers reads unqualified (each module's
// names.h lists them).
#pragma once

#include "error/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::test_support {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;

}  // namespace quarvel::test_support
