//! `FromMeta` for vectors, maps and sets, read from a list.

use std::collections::hash_map::Entry;
use std::collections::{btree_map, BTreeMap, BTreeSet, HashMap, HashSet};
use std::hash::{BuildHasher, Hash};

use syn::{Ident, Lit, Meta, Path};

use super::FromMeta;
use crate::ast::NestedMeta;
use crate::error::gather;
use crate::util::path_to_string;
use crate::{Error, Result};

/// A list of elements, each read by `T`'s list-element conversion:
/// `names("a", "b")`, `paths(a, b::c)`, `levels(1, 2)`. Every element's
/// errors are reported. Element types that allow it also read the whole list
/// from one string (see [`FromMeta::from_list_string`]).
impl<T: FromMeta> FromMeta for Vec<T> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        gather(items.iter().map(T::from_nested_meta))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            Lit::Str(lit) => T::from_list_string(lit),
            _ => Err(Error::unexpected_lit_type(value)),
        }
    }
}

/// A map key read from an item's path.
trait MapKey: Sized {
    fn from_path(path: &Path) -> Result<Self>;
}

impl MapKey for String {
    fn from_path(path: &Path) -> Result<Self> {
        Ok(path_to_string(path))
    }
}

impl MapKey for Ident {
    fn from_path(path: &Path) -> Result<Self> {
        Ident::from_nested_meta(&NestedMeta::Meta(Meta::Path(path.clone())))
    }
}

impl MapKey for Path {
    fn from_path(path: &Path) -> Result<Self> {
        Ok(path.clone())
    }
}

/// The entries of a list of `key = value` items (or `key(...)`, or `key`,
/// as the value type accepts), in order. `insert` gives false for a key seen
/// before, which is reported at that second occurrence.
fn map_entries<K: MapKey, V: FromMeta>(
    items: &[NestedMeta],
    mut insert: impl FnMut(K, V) -> bool,
) -> Result<()> {
    let mut errors = Error::accumulator();
    for item in items {
        let meta = match item {
            NestedMeta::Meta(meta) => meta,
            NestedMeta::Lit(lit) => {
                errors.push(Error::unsupported_format("literal").with_span(lit));
                continue;
            }
        };
        let path = meta.path();
        let Some(key) = errors.handle(K::from_path(path)) else {
            continue;
        };
        let value = V::from_meta(meta).map_err(|e| e.with_span(meta).at(path_to_string(path)));
        if let Some(value) = errors.handle(value) {
            if !insert(key, value) {
                errors.push(Error::duplicate_field_path(path).with_span(path));
            }
        }
    }
    errors.finish()
}

macro_rules! hash_map_impl {
    ($($key:ty),*) => {$(
        #[doc = concat!("A list of `key = value` items keyed by `", stringify!($key), "`; a repeated key is an error at its second occurrence.")]
        impl<V: FromMeta, S: BuildHasher + Default> FromMeta for HashMap<$key, V, S> {
            fn from_list(items: &[NestedMeta]) -> Result<Self> {
                let mut map = HashMap::with_hasher(S::default());
                map_entries(items, |k, v| match map.entry(k) {
                    Entry::Occupied(_) => false,
                    Entry::Vacant(slot) => {
                        slot.insert(v);
                        true
                    }
                })?;
                Ok(map)
            }
        }
    )*};
}

hash_map_impl!(String, Ident, Path);

macro_rules! btree_map_impl {
    ($($key:ty),*) => {$(
        #[doc = concat!("A list of `key = value` items keyed by `", stringify!($key), "`, sorted; a repeated key is an error at its second occurrence.")]
        impl<V: FromMeta> FromMeta for BTreeMap<$key, V> {
            fn from_list(items: &[NestedMeta]) -> Result<Self> {
                let mut map = BTreeMap::new();
                map_entries(items, |k, v| match map.entry(k) {
                    btree_map::Entry::Occupied(_) => false,
                    btree_map::Entry::Vacant(slot) => {
                        slot.insert(v);
                        true
                    }
                })?;
                Ok(map)
            }
        }
    )*};
}

btree_map_impl!(String, Ident);

/// The elements of a list, each by `T`'s list-element conversion, with
/// `insert` giving false for a repeated one, which is an error at it.
fn set_elements<T: FromMeta>(
    items: &[NestedMeta],
    mut insert: impl FnMut(T) -> bool,
) -> Result<()> {
    let mut errors = Error::accumulator();
    for item in items {
        if let Some(value) = errors.handle(T::from_nested_meta(item)) {
            if !insert(value) {
                errors.push(Error::custom("Duplicate value").with_span(item));
            }
        }
    }
    errors.finish()
}

/// A list of distinct elements: `derives(Clone, Debug)`. A repeated element
/// is an error at its second occurrence.
impl<T: FromMeta + Hash + Eq, S: BuildHasher + Default> FromMeta for HashSet<T, S> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        let mut set = HashSet::with_hasher(S::default());
        set_elements(items, |v| set.insert(v))?;
        Ok(set)
    }
}

/// A list of distinct elements, sorted. A repeated element is an error at its
/// second occurrence.
impl<T: FromMeta + Ord> FromMeta for BTreeSet<T> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        let mut set = BTreeSet::new();
        set_elements(items, |v| set.insert(v))?;
        Ok(set)
    }
}
