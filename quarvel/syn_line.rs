// The syn APIs that differ between the majors, for the line of the runtime
// that builds on syn 3. The syn 2 line has its own copy of this file beside
// its manifest (`syn2/quarvel/syn_line.rs`); every other source is shared.

use syn::{Path, QSelf, Type, TypeParam, TypePath};

/// A path type, `qself::path`: syn 3's `TypePath` carries attributes.
pub(crate) fn type_path(qself: Option<QSelf>, path: Path) -> Type {
    Type::Path(TypePath {
        attrs: Vec::new(),
        qself,
        path,
    })
}

/// The default of a type parameter, `T = Type`: syn 3 keeps it with its `=`.
pub fn type_param_default(param: &TypeParam) -> Option<Type> {
    param.default.as_ref().map(|(_, ty)| ty.clone())
}
