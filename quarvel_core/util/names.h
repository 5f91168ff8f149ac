// The names of the option value types that later modules read unqualified: a module's
// imports.h brings them in with `using namespace util::names;`.
#pragma once

#include "util/callable.h"
#include "util/default_option.h"
#include "util/flag.h"
#include "util/path_list.h"
#include "util/spanned_value.h"

namespace quarvel::util::names {

using util::Callable;
using util::DefaultOption;
using util::Flag;
using util::PathList;
using util::SpannedValue;

}  // namespace quarvel::util::names
