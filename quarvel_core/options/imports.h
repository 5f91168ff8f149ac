// The modules whose names the option records reads unqualified (each module's
// names.h lists them).
#pragma once

#include "ast/names.h"
#include "error/names.h"
#include "from_meta/names.h"
#include "syntax/names.h"
#include "tokens/names.h"
#include "util/names.h"

namespace quarvel::options {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;
using namespace ast::names;
using namespace from_meta::names;
using namespace util::names;

}  // namespace quarvel::options
