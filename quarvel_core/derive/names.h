// The names of the derive entry that later modules read unqualified: a module's
// imports.h brings them in with `using namespace derive::names;`.
#pragma once

#include "derive/derive.h"

namespace quarvel::derive::names {

using derive::DeriveId;
using derive::Expansion;
using derive::run;

}  // namespace quarvel::derive::names
