// The text of a path as used in messages and key comparisons.
#pragma once

#include <string>

#include "syntax/imports.h"

namespace quarvel::syntax {

struct Path;

// The segments' identifiers joined with "::"; a leading `::` and generic
// arguments are left out: `::a::b<T>` gives "a::b".
std::string path_to_string(const Path& path);

}  // namespace quarvel::syntax
