//! The sets the analysis reads and returns.

use std::collections::HashSet;
use std::hash::{BuildHasherDefault, Hasher};

use proc_macro2::Ident;
use syn::Lifetime;

/// FNV-1a, a fast non-cryptographic hash for the short identifiers the sets
/// hold.
#[derive(Debug, Clone, Copy)]
pub struct FnvHasher(u64);

impl Default for FnvHasher {
    fn default() -> Self {
        FnvHasher(0xcbf2_9ce4_8422_2325)
    }
}

impl Hasher for FnvHasher {
    fn finish(&self) -> u64 {
        self.0
    }

    fn write(&mut self, bytes: &[u8]) {
        for &byte in bytes {
            self.0 ^= u64::from(byte);
            self.0 = self.0.wrapping_mul(0x0100_0000_01b3);
        }
    }
}

/// How the sets build their hasher.
pub type BuildFnv = BuildHasherDefault<FnvHasher>;

/// Type parameters by name: the declared ones, for instance
/// ([`GenericsExt::declared_type_params`](super::GenericsExt::declared_type_params)).
/// Order carries no meaning.
pub type IdentSet = HashSet<Ident, BuildFnv>;

/// Members of an [`IdentSet`] that a node was found to use, borrowed from
/// that set.
pub type IdentRefSet<'a> = HashSet<&'a Ident, BuildFnv>;

/// Lifetimes by name: the declared ones, for instance
/// ([`GenericsExt::declared_lifetimes`](super::GenericsExt::declared_lifetimes)).
pub type LifetimeSet = HashSet<Lifetime, BuildFnv>;

/// Members of a [`LifetimeSet`] that a node was found to use, borrowed from
/// that set.
pub type LifetimeRefSet<'a> = HashSet<&'a Lifetime, BuildFnv>;
