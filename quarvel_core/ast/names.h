// The names of the meta-item containers that later modules read unqualified: a module's
// imports.h brings them in with `using namespace ast::names;`.
#pragma once

#include "ast/nested_meta.h"

namespace quarvel::ast::names {

using ast::cursor_of;
using ast::NestedMeta;

}  // namespace quarvel::ast::names
