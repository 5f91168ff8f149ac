// The names of the error module that later modules read unqualified: a module's
// imports.h brings them in with `using namespace error::names;`.
#pragma once

#include "error/accumulator.h"
#include "error/error.h"

namespace quarvel::error::names {

using error::Accumulator;
using error::Error;
using error::ErrorKind;
using error::fail;
using error::Result;

}  // namespace quarvel::error::names
