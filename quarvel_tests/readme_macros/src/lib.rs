//! The README's examples, as written there: its Rust code blocks are this
//! crate's root (the build script copies them), so each compiles as code of
//! the macro crate it shows, `#[proc_macro_attribute]` and
//! `#[proc_macro_derive]` included. `quarvel_tests/tests/readme.rs` uses the
//! macros as their users would. The blocks share one module, so the names
//! they define must differ.

// The examples read options they leave to "... generate code from
// `options` ..." and define option types only to show them.
#![allow(dead_code, unused_variables)]

include!(concat!(env!("OUT_DIR"), "/readme.rs"));
