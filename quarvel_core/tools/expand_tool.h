// The expand tool, `quarvel-expand --derive NAME FILE`: FILE holds one
// derive input (an item with its attributes, as a derive receives it). The
// tool runs the derive and prints the generated code as Rust text on stdout
// (exit 0); or each compile error as `FILE:LINE:COL: error: MESSAGE` on
// stderr, in order, at the error's start (`FILE: error: MESSAGE` for an
// error at the call site; exit 1); or an abandoned expansion as
// `FILE: error: MESSAGE` (exit 2). Text that does not lex is a compile error
// like any other. Usage and I/O errors exit 64 with one line.
#pragma once

#include <cstdio>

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
// tests.
int expand_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err, DeriveRunner runner = &run);

}  // namespace quarvel::tools

// The tool's entry for the CMake executable and the cargo binary. Never
// throws.
extern "C" int qv_expand_tool_main(int argc, char** argv);
