// The expand tool, `quarvel-expand --derive NAME FILE`: FILE holds one
// derive input (an item with its attributes, as a derive receives it). The
// tool runs the derive and prints the generated code as Rust text on stdout
// (exit 0), formatted by rustfmt when it runs, else laid out by the tool
// itself; or each compile error as `FILE:LINE:COL: error: MESSAGE` on
// stderr, in order, at the error's start (`FILE: error: MESSAGE` for an
// error at the call site; exit 1); or an abandoned expansion as
// `FILE: error: proc-macro derive panicked: MESSAGE`, as rustc words it
// (exit 2). Text that does not lex is a compile error like any other. Usage
// and I/O errors exit 64 with one line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "derive/derive.h"
#include "tools/imports.h"

namespace quarvel::tools {

inline constexpr int kExpandOk = 0;
inline constexpr int kExpandErrors = 1;
inline constexpr int kExpandAbandoned = 2;
inline constexpr int kExpandUsage = 64;

using DeriveRunner = Expansion (*)(DeriveId, const TokenBuffer&);

// The tool on its arguments (argv[0] is the program), writing to `out` and
// `err`; returns the exit status. `runner` is the engine's `run` but for
// tests. `rustfmt` is the formatter's program name, looked up on PATH; null
// lays the code out without it.
int expand_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err, DeriveRunner runner = &run,
                const char* rustfmt = "rustfmt");

// Generated code as lines of Rust: a break after `{`, before `}`, after `;`
// and `,` directly inside braces and after an attribute, four spaces of
// indent per open brace; a line longer than 100 columns also breaks after
// its commas and before the `.` of a method call that follows a `)`.
// Breaks fall only between tokens that a space could separate, so the text
// lexes back to the same tokens.
std::string lay_out_rust(const TokenBuffer& code);

// `text` formatted by running `program --edition 2021 --emit stdout` on it;
// nullopt when the program cannot be run or refuses the text.
std::optional<std::string> run_rustfmt(const char* program, const std::string& text);

}  // namespace quarvel::tools

// The tool's entry for the CMake executable and the cargo binary.
extern "C" int qv_expand_tool_main(int argc, char** argv);
