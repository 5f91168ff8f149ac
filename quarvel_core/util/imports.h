// The modules whose names the option value types reads unqualified (each module's
// names.h lists them).
#pragma once

#include "ast/names.h"
#include "error/names.h"
#include "from_meta/names.h"
#include "syntax/names.h"
#include "tokens/names.h"

namespace quarvel::util {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;
using namespace ast::names;
using namespace from_meta::names;

}  // namespace quarvel::util
