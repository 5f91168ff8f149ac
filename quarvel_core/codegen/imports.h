// The modules whose names code generation reads unqualified (each module's
// names.h lists them).
#pragma once

#include "ast/names.h"
#include "error/names.h"
#include "from_meta/names.h"
#include "syntax/names.h"
#include "tokens/names.h"
#include "usage/names.h"
#include "util/names.h"

namespace quarvel::codegen {

using namespace tokens::names;
using namespace syntax::names;
using namespace error::names;
using namespace ast::names;
using namespace from_meta::names;
using namespace util::names;
using namespace usage::names;

}  // namespace quarvel::codegen
