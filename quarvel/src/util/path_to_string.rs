//! The text of a path, as messages and comparisons use it.

use syn::Path;

/// The identifiers of a path's segments joined with `::`, without a leading
/// `::` and without generic arguments.
///
/// ```
/// let path: syn::Path = syn::parse_quote!(::a::b<T>::c);
/// assert_eq!(quarvel::util::path_to_string(&path), "a::b::c");
/// ```
pub fn path_to_string(path: &Path) -> String {
    let mut text = String::new();
    for (i, segment) in path.segments.iter().enumerate() {
        if i > 0 {
            text.push_str("::");
        }
        text.push_str(&segment.ident.to_string());
    }
    text
}
