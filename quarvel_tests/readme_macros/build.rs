//! Writes the README's Rust code blocks, in order, into one file that the
//! crate's root includes: the README's examples are this crate's source.

use std::{env, fs, path::Path};

fn main() {
    let readme = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../README.md");
    println!("cargo:rerun-if-changed={}", readme.display());
    let text = fs::read_to_string(&readme).expect("the README is readable");
    let mut code = String::new();
    let mut blocks = 0;
    let mut in_block = false;
    for line in text.lines() {
        if in_block {
            if line == "```" {
                in_block = false;
            } else {
                code.push_str(line);
                code.push('\n');
            }
        } else if line == "```rust" {
            in_block = true;
            blocks += 1;
        }
    }
    assert!(!in_block, "the README's last Rust block is not closed");
    assert!(blocks > 0, "the README has no Rust block");
    let out = Path::new(&env::var("OUT_DIR").expect("cargo sets OUT_DIR")).join("readme.rs");
    fs::write(out, code).expect("OUT_DIR is writable");
}
