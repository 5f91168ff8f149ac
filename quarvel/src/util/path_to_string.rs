//! The text of a path, as messages and comparisons use it.

use syn::ext::IdentExt;
use syn::Path;

/// The identifiers of a path's segments joined with `::`, without a leading
/// `::` and without generic arguments. A raw identifier counts without its
/// `r#`, so `r#type = 1` names the same key as `type = 1`, as the engine
/// reads it.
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
        text.push_str(&segment.ident.unraw().to_string());
    }
    text
}
