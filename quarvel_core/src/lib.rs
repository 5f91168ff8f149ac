//! The quarvel engine's Rust side: the token bridge to the C++ engine.
//!
//! [`expand`] flattens a `proc_macro2::TokenStream` into 16-byte token
//! records plus a text arena, keeping every rustc span in a table local to
//! the call, hands them to the engine over the C ABI, and rebuilds the
//! engine's answer with the very spans rustc gave. Nothing is kept between
//! calls, so derives may run on several threads at once.

mod wire;

pub use wire::{flatten, is_identifier, rebuild, Wire, WireToken};

use proc_macro2::TokenStream;

/// The seven derives, numbered in their order of registration.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[repr(u32)]
pub enum Derive {
    FromMeta = 1,
    FromMetaItem = 2,
    FromAttributes = 3,
    FromDeriveInput = 4,
    FromField = 5,
    FromTypeParam = 6,
    FromVariant = 7,
}

/// Runs one derive on its input. `Err` carries the message of an abandoned
/// expansion; the entry panics with it.
pub fn expand(derive: Derive, input: TokenStream) -> Result<TokenStream, String> {
    call(Some(derive), input)
}

/// Sends the tokens through the engine's token buffer and back unchanged:
/// the bare cost of the bridge, for tests and benchmarks.
#[doc(hidden)]
pub fn echo(input: TokenStream) -> Result<TokenStream, String> {
    call(None, input)
}

/// Runs the engine on an input that is already flattened and gives the
/// number of output records, without rebuilding a stream: the engine's own
/// cost, for benchmarks.
#[doc(hidden)]
pub fn engine_only(derive: Derive, wire: &Wire) -> usize {
    let mut out = ffi::Output::default();
    // SAFETY: the input slices outlive the call; `out` is released once.
    unsafe {
        ffi::qv_expand(
            derive as u32,
            wire.tokens.as_ptr().cast(),
            wire.tokens.len(),
            wire.text.as_ptr().cast(),
            wire.text.len(),
            &mut out,
        );
        let count = out.token_count;
        ffi::qv_free_output(&mut out);
        count
    }
}

fn call(derive: Option<Derive>, input: TokenStream) -> Result<TokenStream, String> {
    let wire = flatten(input);
    let mut out = ffi::Output::default();
    let (tokens, text) = (wire.tokens.as_ptr().cast(), wire.text.as_ptr().cast());
    // SAFETY: the input slices outlive the call; the engine fills `out`,
    // which is released by `qv_free_output` below on every path.
    let code = unsafe {
        match derive {
            Some(d) => ffi::qv_expand(
                d as u32,
                tokens,
                wire.tokens.len(),
                text,
                wire.text.len(),
                &mut out,
            ),
            None => ffi::qv_echo(tokens, wire.tokens.len(), text, wire.text.len(), &mut out),
        }
    };
    let result = match code {
        0 => {
            // SAFETY: on success the engine points `out` at `token_count`
            // records and `text_len` bytes that live until qv_free_output.
            let (tokens, text) = unsafe { out.parts() };
            rebuild(tokens, text, &wire)
        }
        1 => {
            // SAFETY: as above, for the abandon message.
            let message = unsafe { out.abandon_message() };
            Err(message)
        }
        _ => Err("quarvel internal error: the engine refused the token buffer".to_owned()),
    };
    // SAFETY: `out` was filled by qv_expand and is released exactly once.
    unsafe { ffi::qv_free_output(&mut out) };
    result
}

mod ffi {
    use super::WireToken;
    use std::os::raw::{c_char, c_void};

    #[repr(C)]
    pub struct Output {
        pub tokens: *const c_void,
        pub token_count: usize,
        pub text: *const c_char,
        pub text_len: usize,
        pub abandon: *const c_char,
        pub abandon_len: usize,
        pub owner: *mut c_void,
    }

    impl Default for Output {
        fn default() -> Self {
            Output {
                tokens: std::ptr::null(),
                token_count: 0,
                text: std::ptr::null(),
                text_len: 0,
                abandon: std::ptr::null(),
                abandon_len: 0,
                owner: std::ptr::null_mut(),
            }
        }
    }

    impl Output {
        /// # Safety
        /// `self` must have been filled by a successful `qv_expand`.
        pub unsafe fn parts(&self) -> (&[WireToken], &[u8]) {
            let tokens = if self.token_count == 0 {
                &[][..]
            } else {
                std::slice::from_raw_parts(self.tokens.cast::<WireToken>(), self.token_count)
            };
            let text = if self.text_len == 0 {
                &[][..]
            } else {
                std::slice::from_raw_parts(self.text.cast::<u8>(), self.text_len)
            };
            (tokens, text)
        }

        /// # Safety
        /// `self` must have been filled by a `qv_expand` that returned 1.
        pub unsafe fn abandon_message(&self) -> String {
            if self.abandon.is_null() {
                return String::new();
            }
            let bytes = std::slice::from_raw_parts(self.abandon.cast::<u8>(), self.abandon_len);
            String::from_utf8_lossy(bytes).into_owned()
        }
    }

    extern "C" {
        pub fn qv_expand(
            derive: u32,
            tokens: *const c_void,
            token_count: usize,
            text: *const c_char,
            text_len: usize,
            out: *mut Output,
        ) -> i32;
        pub fn qv_echo(
            tokens: *const c_void,
            token_count: usize,
            text: *const c_char,
            text_len: usize,
            out: *mut Output,
        ) -> i32;
        pub fn qv_free_output(out: *mut Output);
    }
}
