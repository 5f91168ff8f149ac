//! Compiles the C++ engine from the list in sources.txt, the same list the
//! CMake build reads.

use std::fs;
use std::path::Path;

fn main() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"));
    let list = root.join("sources.txt");
    println!("cargo:rerun-if-changed={}", list.display());
    let text = fs::read_to_string(&list).expect("quarvel_core/sources.txt is readable");

    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++20")
        .include(root)
        .warnings(false)
        .flag_if_supported("-fvisibility=hidden");
    for line in text.lines().map(str::trim) {
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        build.file(root.join(line));
    }
    // Headers change the objects too: watch every source folder.
    for entry in fs::read_dir(root)
        .expect("quarvel_core is readable")
        .flatten()
    {
        let path = entry.path();
        let name = entry.file_name();
        let name = name.to_string_lossy();
        if path.is_dir()
            && !matches!(name.as_ref(), "src" | "tests" | "benches" | "target")
            && !name.starts_with("build")
        {
            println!("cargo:rerun-if-changed={}", path.display());
        }
    }
    build.compile("quarvel_core");
}
