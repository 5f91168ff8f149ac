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

/// The stack the engine runs on, a thread of its own for each expansion:
/// the parser recurses once per nesting level of the input, and compiled
/// unoptimised (as a debug build compiles it) the deepest input it accepts
/// takes about 2.7 MB, more than a caller's thread may have left. 8 MB is
/// what rustc gives its own threads; the memory is reserved, and only what
/// the expansion touches is used.
pub const ENGINE_STACK: usize = 8 * 1024 * 1024;

/// Runs one derive on its input. `Err` carries the message of an abandoned
/// expansion; the entry panics with it.
pub fn expand(derive: Derive, input: TokenStream) -> Result<TokenStream, String> {
    call(Some(derive), input, ENGINE_STACK)
}

/// `expand` with the engine's thread given `stack` bytes: the tests check
/// the margin the engine leaves in `ENGINE_STACK` with it.
#[doc(hidden)]
pub fn expand_with_stack(
    derive: Derive,
    input: TokenStream,
    stack: usize,
) -> Result<TokenStream, String> {
    call(Some(derive), input, stack)
}

/// Sends the tokens through the engine's token buffer and back unchanged:
/// the bare cost of the bridge, for tests and benchmarks.
#[doc(hidden)]
pub fn echo(input: TokenStream) -> Result<TokenStream, String> {
    call(None, input, ENGINE_STACK)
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

/// The engine's inputs and answer, carried to and from its thread. They
/// are raw pointers into the caller's `Wire` and the engine's output; the
/// spans, which must stay on the macro's thread, do not cross.
struct EngineCall {
    derive: Option<Derive>,
    tokens: *const std::os::raw::c_void,
    token_count: usize,
    text: *const std::os::raw::c_char,
    text_len: usize,
}

struct EngineAnswer {
    code: i32,
    out: ffi::Output,
}

// SAFETY: the pointers are only read by the engine while the caller waits
// for its thread, and the output is owned by whichever thread holds it.
unsafe impl Send for EngineCall {}
unsafe impl Send for EngineAnswer {}

impl EngineCall {
    fn run(self) -> EngineAnswer {
        let mut out = ffi::Output::default();
        // SAFETY: the input slices outlive the call (the caller waits for
        // it); the engine fills `out`, which the caller releases.
        let code = unsafe {
            match self.derive {
                Some(d) => ffi::qv_expand(
                    d as u32,
                    self.tokens,
                    self.token_count,
                    self.text,
                    self.text_len,
                    &mut out,
                ),
                None => ffi::qv_echo(
                    self.tokens,
                    self.token_count,
                    self.text,
                    self.text_len,
                    &mut out,
                ),
            }
        };
        EngineAnswer { code, out }
    }
}

/// Runs the engine on a thread of its own with `stack` bytes, or on this
/// thread when the system gives no new one.
fn on_engine_thread(call: EngineCall, stack: usize) -> EngineAnswer {
    let mut call = Some(call);
    let spawned = std::thread::scope(|scope| {
        let taken = &mut call;
        std::thread::Builder::new()
            .name("quarvel-engine".to_owned())
            .stack_size(stack)
            .spawn_scoped(scope, move || taken.take().map(EngineCall::run))
            .ok()
            .map(|thread| {
                thread
                    .join()
                    .unwrap_or_else(|p| std::panic::resume_unwind(p))
            })
    });
    match (spawned.flatten(), call) {
        (Some(answer), _) => answer,
        (None, Some(call)) => call.run(),
        (None, None) => unreachable!("the engine's thread ran the call and gave no answer"),
    }
}

fn call(derive: Option<Derive>, input: TokenStream, stack: usize) -> Result<TokenStream, String> {
    let wire = flatten(input);
    let request = EngineCall {
        derive,
        tokens: wire.tokens.as_ptr().cast(),
        token_count: wire.tokens.len(),
        text: wire.text.as_ptr().cast(),
        text_len: wire.text.len(),
    };
    let EngineAnswer { code, mut out } = on_engine_thread(request, stack);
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
