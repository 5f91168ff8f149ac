// The syn APIs that differ between the majors, for the line of the runtime
// that builds on syn 2. The syn 3 line has its own copy of this file beside
// its manifest (`quarvel/syn_line.rs`); every other source is shared.

use syn::{Path, QSelf, Type, TypeParam, TypePath};

/// A path type, `qself::path`.
pub(crate) fn type_path(qself: Option<QSelf>, path: Path) -> Type {
    Type::Path(TypePath { qself, path })
}

/// The default of a type parameter, `T = Type`: syn 2 keeps its `=` apart.
pub fn type_param_default(param: &TypeParam) -> Option<Type> {
    param.default.clone()
}
