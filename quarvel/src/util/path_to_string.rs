//! The text of a path, as messages and comparisons use it.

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
    // Generated code names every option item by this text: one allocation
    // for the common one-segment path.
    let mut segments = path.segments.iter();
    let Some(first) = segments.next() else {
        return String::new();
    };
    let mut text = first.ident.to_string();
    if text.starts_with("r#") {
        text.drain(..2);
    }
    for segment in segments {
        text.push_str("::");
        let ident = segment.ident.to_string();
        text.push_str(ident.strip_prefix("r#").unwrap_or(&ident));
    }
    text
}
