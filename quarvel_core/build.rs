//! Compiles the C++ engine with the `cc` crate from the same list of sources
//! that CMake reads, so a Rust user needs only cargo and a C++ compiler.
//!
//! The sources of each module folder are compiled as one translation unit
//! (the CMake build groups them the same way): the standard headers are
//! parsed once per module instead of once per file, which is most of the
//! engine's build time. The module units compile in parallel.

use std::collections::BTreeMap;
use std::fs;
use std::path::{Path, PathBuf};

fn main() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"));
    let out = PathBuf::from(std::env::var("OUT_DIR").expect("OUT_DIR"));
    let list = fs::read_to_string(root.join("sources.txt")).expect("read sources.txt");
    println!("cargo:rerun-if-changed=sources.txt");

    let mut groups: BTreeMap<String, Vec<String>> = BTreeMap::new();
    for line in list.lines().map(str::trim) {
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        groups.entry(unity_group(line).to_owned()).or_default().push(line.to_owned());
    }

    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++20")
        .include(root)
        .flag_if_supported("-Wall")
        .flag_if_supported("-Wextra")
        .warnings(true);
    for (group, files) in &groups {
        let mut unit = String::new();
        for file in files {
            unit.push_str(&format!("#include \"{}\"\n", root.join(file).display()));
        }
        let path = out.join(format!("unity_{}.cpp", group.replace(['/', '.'], "_")));
        // Rewrite only on change, so an unchanged unit is not recompiled.
        if fs::read_to_string(&path).ok().as_deref() != Some(unit.as_str()) {
            fs::write(&path, unit).expect("write unity unit");
        }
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

/// The unit a source belongs to: its first folder, or the file itself for a
/// source at the top of the crate.
fn unity_group(source: &str) -> &str {
    source.split_once('/').map_or(source, |(dir, _)| dir)
}
