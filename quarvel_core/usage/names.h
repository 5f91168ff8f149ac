// The names of the usage analysis that later modules read unqualified: a module's
// imports.h brings them in with `using namespace usage::names;`.
#pragma once

#include "usage/ident_set.h"
#include "usage/options.h"
#include "usage/type_params.h"

namespace quarvel::usage::names {

using usage::IdentRefSet;
using usage::IdentSet;
using usage::Purpose;
using usage::UsageOptions;
using usage::uses_type_params;

}  // namespace quarvel::usage::names
