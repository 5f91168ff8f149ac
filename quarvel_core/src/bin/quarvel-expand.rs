//! `quarvel-expand --derive NAME FILE`: runs one of the engine's derives on
//! the item written in FILE and prints the generated code, or the errors
//! with their positions. The tool itself is the engine's C++; this binary
//! hands it the command line.

use std::ffi::{c_char, c_int, CString, OsString};

// The engine's C++ library comes in with this crate's library.
extern crate quarvel_core;

extern "C" {
    fn qv_expand_tool_main(argc: c_int, argv: *const *const c_char) -> c_int;
}

#[cfg(unix)]
fn bytes(arg: OsString) -> Vec<u8> {
    use std::os::unix::ffi::OsStringExt;
    arg.into_vec()
}

#[cfg(not(unix))]
fn bytes(arg: OsString) -> Vec<u8> {
    arg.to_string_lossy().into_owned().into_bytes()
}

fn main() {
    let args: Vec<CString> = std::env::args_os()
        .map(|a| CString::new(bytes(a)).expect("command-line arguments hold no NUL byte"))
        .collect();
    let mut argv: Vec<*const c_char> = args.iter().map(|a| a.as_ptr()).collect();
    argv.push(std::ptr::null());
    let argc = c_int::try_from(args.len()).expect("argument count fits in a C int");
    // SAFETY: `argv` holds `argc` pointers to NUL-terminated strings that
    // `args` keeps alive for the call, followed by a null pointer; the tool
    // is built without C++ exceptions, so nothing unwinds out of it.
    let status = unsafe { qv_expand_tool_main(argc, argv.as_ptr()) };
    // The tool writes through C stdio; `exit` flushes it.
    std::process::exit(status);
}
