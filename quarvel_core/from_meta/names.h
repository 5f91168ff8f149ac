// The names of the conversion protocol that later modules read unqualified: a module's
// imports.h brings them in with `using namespace from_meta::names;`.
#pragma once

#include "from_meta/from_meta.h"
#include "from_meta/rename_rule.h"

namespace quarvel::from_meta::names {

using from_meta::FromMeta;
using from_meta::FromMetaDefaults;
using from_meta::OwnedPath;
using from_meta::OwnedWhereClause;
using from_meta::OwnedWherePredicates;
using from_meta::RenameRule;
using from_meta::with_span;

}  // namespace quarvel::from_meta::names
