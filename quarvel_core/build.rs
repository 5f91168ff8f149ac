//! Compiles the C++ engine with the `cc` crate from the same list of sources
//! that CMake reads, so a Rust user needs only cargo and a C++ compiler.
//!
//! The engine's clean build is part of every user's clean build, so this
//! script is tuned for it:
//! - the sources are compiled as five large translation units (`unit_of`):
//!   each one parses the standard headers and instantiates the templates
//!   it uses once, which is most of the cost, and the units, of similar
//!   size, compile in parallel;
//! - no debug information: it costs about a quarter of the compile time of
//!   template-heavy code, and users do not step through the engine.

use std::collections::BTreeMap;
use std::fs;
use std::path::{Path, PathBuf};

fn main() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"));
    let out = PathBuf::from(std::env::var("OUT_DIR").expect("OUT_DIR"));
    let list = fs::read_to_string(root.join("sources.txt")).expect("read sources.txt");
    println!("cargo:rerun-if-changed=sources.txt");

    let mut units: BTreeMap<&str, Vec<&str>> = BTreeMap::new();
    for line in list.lines().map(str::trim) {
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        units.entry(unit_of(line)).or_default().push(line);
    }

    let mut build = cc::Build::new();
    // `warnings(true)` gives -Wall -Wextra for GCC and clang without a probe.
    build
        .cpp(true)
        .std("c++20")
        .include(root)
        .warnings(true)
        .debug(false);
    // Cargo builds a proc macro's dependencies without optimisation, in
    // release builds too (build-override), and `cc` follows it. The engine
    // is compiled at least with -Og there: that is no slower to compile
    // than -O0 (less code is emitted once the small standard-library
    // functions are inlined) and runs the derive five times faster. MSVC
    // has no -Og; its nearest is /O1.
    if std::env::var("OPT_LEVEL").map_or(true, |level| level == "0") {
        if build.get_compiler().is_like_msvc() {
            build.opt_level(1);
        } else {
            build.opt_level_str("g");
        }
    }

    for (unit, files) in &units {
        let mut text = String::new();
        for file in files {
            text.push_str(&format!("#include \"{}\"\n", root.join(file).display()));
        }
        let path = out.join(format!("unity_{unit}.cpp"));
        write_if_changed(&path, &text);
        build.file(path);
    }
    // Rebuild when any engine source or header changes.
    for dir in fs::read_dir(root).expect("read crate dir").flatten() {
        let path = dir.path();
        let name = path.file_name().and_then(|n| n.to_str()).unwrap_or("");
        let engine_dir = path.is_dir() && !matches!(name, "src" | "target");
        let engine_file = path.extension().is_some_and(|e| e == "cpp" || e == "h");
        if engine_dir || engine_file {
            println!("cargo:rerun-if-changed={}", path.display());
        }
    }
    build.compile("quarvel_core_cpp");
}

/// The translation unit a source belongs to, mostly by its first folder.
/// The parser and the option readers are the two largest modules and get a
/// unit each; code generation and the modules after it make a third; the
/// small modules (and any new folder) the fourth. The syntax nodes' own
/// members get a fifth, the lexer joins the fourth and the generics writer
/// the third, so that the units are of similar size: the slowest sets the
/// wall time.
fn unit_of(source: &str) -> &'static str {
    // Lexing text into tokens needs nothing from the parser, and the token
    // builder needs only the lexer.
    if source == "syntax/lexer.cpp" || source == "codegen/quote.cpp" {
        return "base";
    }
    // Writing impl generics and adding bounds serves code generation.
    if source == "syntax/generics.cpp" {
        return "codegen";
    }
    // The copy, move and destruction of every syntax node, with the
    // containers beneath them: as large as a module.
    if source == "syntax/ast.cpp" {
        return "nodes";
    }
    match source.split_once('/').map_or(source, |(dir, _)| dir) {
        "syntax" => "syntax",
        "options" => "options",
        "codegen" | "derive" | "bridge" | "tools" => "codegen",
        _ => "base",
    }
}

/// Rewrites only on change, so an unchanged unit is not recompiled.
fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("write generated source");
    }
}
