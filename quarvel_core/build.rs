//! Compiles the C++ engine from the same list of sources that CMake reads,
//! so a Rust user needs only cargo and a C++ compiler.
//!
//! The engine's clean build is part of every user's clean build, and its
//! compile runs beside syn's, so this script is tuned for it:
//! - the sources are compiled as a few large translation units: each one
//!   parses the standard headers and instantiates the templates it uses
//!   once, which is most of the cost. Fewer units cost less CPU, more units
//!   finish sooner on more cores, so their number follows the job count
//!   cargo gives (`layout`);
//! - the units are compiled on threads of this script, each running the
//!   compiler that `cc` finds with the flags it chooses, rather than through
//!   `cc`'s own parallel mode, whose jobserver and libc crates would sit on
//!   the build's critical path before the first unit starts;
//! - no debug information: it costs about a quarter of the compile time of
//!   template-heavy code, and users do not step through the engine;
//! - the expand tool is compiled only with the `expand-tool` feature, which
//!   its binary requires and the macro crate leaves off, as a unit of its
//!   own.

use std::collections::hash_map::DefaultHasher;
use std::collections::BTreeMap;
use std::fs;
use std::hash::{Hash, Hasher};
use std::path::{Path, PathBuf};
use std::process::{exit, Output};
use std::thread;
use std::time::SystemTime;

fn main() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"));
    let out = PathBuf::from(std::env::var("OUT_DIR").expect("OUT_DIR"));
    let list = fs::read_to_string(root.join("sources.txt")).expect("read sources.txt");
    println!("cargo:rerun-if-changed=sources.txt");
    let sources: Vec<&str> = list
        .lines()
        .map(str::trim)
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .collect();

    let jobs = std::env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse().ok())
        .unwrap_or(1);
    let mut units: BTreeMap<&str, Vec<&str>> = BTreeMap::new();
    for source in sources {
        units
            .entry(layout(jobs)(module_of(source)))
            .or_default()
            .push(source);
    }
    // A unit of its own, so that the engine's units are the same with and
    // without the tool, and a build of the tool reuses the kept objects of
    // the engine built for a macro.
    if std::env::var_os("CARGO_FEATURE_EXPAND_TOOL").is_some() {
        units.insert("expand_tool", vec![EXPAND_TOOL]);
    }

    let mut build = cc::Build::new();
    // -Wall and -Wextra for GCC and clang without a probe; `cc` leaves out
    // the extra set when CXXFLAGS is given unless it is asked for by name.
    build
        .cpp(true)
        .std("c++20")
        .include(root)
        .warnings(true)
        .extra_warnings(true)
        .debug(false);
    // A missing compiler gets one clear line, before `cc` prints anything
    // that would bury it.
    let probe = build
        .clone()
        .cargo_metadata(false)
        .cargo_warnings(false)
        .get_compiler();
    if !on_path(probe.path()) {
        eprintln!(
            "error: quarvel's engine is C++20, and the C++ compiler `{}` was not found.\n\
             Install a C++20 compiler (GCC 12 or later, or Clang), or set CXX to the one to use.",
            probe.path().display()
        );
        exit(1);
    }
    // Cargo builds a proc macro's dependencies without optimisation, in
    // release builds too (build-override), and `cc` follows it. The engine
    // is compiled at least with -Og there: that is no slower to compile
    // than -O0 (less code is emitted once the small standard-library
    // functions are inlined) and runs the derive five times faster. MSVC
    // has no -Og; its nearest is /O1.
    if std::env::var("OPT_LEVEL").map_or(true, |level| level == "0") {
        if probe.is_like_msvc() {
            build.opt_level(1);
        } else {
            build.opt_level_str("g");
        }
    }
    let compiler = build.get_compiler();

    let engine = engine_paths(root);
    let cache = Cache::open(&out, &compiler, &engine);
    let mut jobs = Vec::new();
    for (unit, files) in &units {
        let mut text = String::new();
        for file in files {
            text.push_str(&format!("#include \"{}\"\n", root.join(file).display()));
        }
        let source = out.join(format!("unit_{unit}.cpp"));
        write_if_changed(&source, &text);
        let object = out.join(format!("unit_{unit}.o"));
        let entry = cache.as_ref().map(|cache| cache.entry(&text));
        if entry
            .as_ref()
            .is_some_and(|entry| Cache::load(entry, &object))
        {
            jobs.push((object, None, None));
            continue;
        }
        let mut command = compiler.to_command();
        if compiler.is_like_msvc() {
            command
                .arg("/c")
                .arg(&source)
                .arg(format!("/Fo{}", object.display()));
        } else {
            command.arg("-c").arg(&source).arg("-o").arg(&object);
        }
        jobs.push((object, entry, Some(thread::spawn(move || command.output()))));
    }
    let mut objects = Vec::new();
    let mut failed = false;
    for (object, entry, job) in jobs {
        if let Some(job) = job {
            match job.join().expect("compiler thread") {
                Ok(output) if report(&output) => {
                    if let Some(entry) = entry {
                        Cache::store(&object, &entry);
                    }
                }
                Ok(_) => failed = true,
                Err(e) => {
                    eprintln!(
                        "error: could not run the C++ compiler `{}`: {e}",
                        compiler.path().display()
                    );
                    exit(1);
                }
            }
        }
        objects.push(object);
    }
    if failed {
        exit(1);
    }
    // `cc` archives the objects and tells cargo to link them and the C++
    // standard library.
    build.objects(&objects).compile("quarvel_core_cpp");

    // Rebuild when any engine source or header changes.
    for path in &engine {
        println!("cargo:rerun-if-changed={}", path.display());
    }
}

/// The engine's folders and the sources beside them: everything a unit may
/// include.
fn engine_paths(root: &Path) -> Vec<PathBuf> {
    let mut paths: Vec<PathBuf> = fs::read_dir(root)
        .expect("read crate dir")
        .flatten()
        .map(|entry| entry.path())
        .filter(|path| {
            let name = path.file_name().and_then(|n| n.to_str()).unwrap_or("");
            let engine_dir =
                path.is_dir() && !matches!(name, "src" | "target" | "benches" | "tests");
            engine_dir || is_cpp(path)
        })
        .collect();
    paths.sort();
    paths
}

fn is_cpp(path: &Path) -> bool {
    path.extension().is_some_and(|e| e == "cpp" || e == "h")
}

/// Compiled units kept for the other builds of one target directory
/// (tests, doc tests, clippy and trybuild each build the engine with their
/// own flags or folders, from the same C++). An object is found by a hash
/// of everything that makes it: the compiler, its version and every
/// argument, the unit's text and the content of every engine source and
/// header; any change to one of them misses.
struct Cache {
    dir: PathBuf,
    key: DefaultHasher,
}

impl Cache {
    /// The cache in the outermost target directory above `out`, if there is
    /// one: cargo marks a target directory with its CACHEDIR.TAG when it
    /// creates it, and always keeps its `.rustc_info.json` there (the tag is
    /// missing where another tool, such as CMake, made the folder first).
    /// Trybuild's target directory inside ours shares the outer cache.
    fn open(out: &Path, compiler: &cc::Tool, engine: &[PathBuf]) -> Option<Cache> {
        let target = out
            .ancestors()
            .filter(|dir| {
                dir.join(".rustc_info.json").is_file()
                    || fs::read_to_string(dir.join("CACHEDIR.TAG"))
                        .is_ok_and(|tag| tag.contains("created by cargo"))
            })
            .last()?;
        let mut key = DefaultHasher::new();
        compiler.path().hash(&mut key);
        compiler.args().hash(&mut key);
        if !compiler.is_like_msvc() {
            let version = compiler.to_command().arg("--version").output().ok()?;
            version.stdout.hash(&mut key);
        }
        let mut files = Vec::new();
        for path in engine {
            collect_cpp(path, &mut files);
        }
        files.sort();
        for file in files {
            file.hash(&mut key);
            fs::read(&file).ok()?.hash(&mut key);
        }
        Some(Cache {
            dir: target.join("quarvel-engine"),
            key,
        })
    }

    /// Where the object of a unit with this text is kept.
    fn entry(&self, text: &str) -> PathBuf {
        let mut key = self.key.clone();
        text.hash(&mut key);
        self.dir.join(format!("{:016x}.o", key.finish()))
    }

    /// Copies a kept object to `object`, marking it as just used.
    fn load(entry: &Path, object: &Path) -> bool {
        let used = fs::File::options()
            .append(true)
            .open(entry)
            .and_then(|f| f.set_modified(SystemTime::now()));
        used.is_ok() && fs::copy(entry, object).is_ok()
    }

    /// Keeps an object, and drops the least recently used beyond
    /// `KEPT_OBJECTS`, so that edits to the engine do not pile up objects.
    /// A failure only loses the saving. The copy is renamed into place, so
    /// a build running beside this one never reads half an object.
    fn store(object: &Path, entry: &Path) {
        let dir = entry.parent().expect("cache folder");
        let partial = entry.with_extension(format!("{}.partial", std::process::id()));
        let stored = fs::create_dir_all(dir)
            .and_then(|()| fs::copy(object, &partial))
            .and_then(|_| fs::rename(&partial, entry));
        if stored.is_err() {
            let _ = fs::remove_file(&partial);
            return;
        }
        let mut kept: Vec<(SystemTime, PathBuf)> = fs::read_dir(dir)
            .into_iter()
            .flatten()
            .flatten()
            .filter_map(|e| Some((e.metadata().ok()?.modified().ok()?, e.path())))
            .filter(|(_, path)| path.extension().is_some_and(|e| e == "o"))
            .collect();
        kept.sort();
        let excess = kept.len().saturating_sub(KEPT_OBJECTS);
        for (_, path) in &kept[..excess] {
            let _ = fs::remove_file(path);
        }
    }
}

/// Enough for the builds of the tests with a few layouts (up to five units
/// each, about 1.3 MB apiece unoptimised).
const KEPT_OBJECTS: usize = 40;

fn collect_cpp(path: &Path, files: &mut Vec<PathBuf>) {
    if path.is_dir() {
        for entry in fs::read_dir(path).into_iter().flatten().flatten() {
            collect_cpp(&entry.path(), files);
        }
    } else if is_cpp(path) {
        files.push(path.to_path_buf());
    }
}

/// The expand tool's source: only its binary needs it.
const EXPAND_TOOL: &str = "tools/expand_tool.cpp";

/// Whether `program` names a file, directly or on the PATH.
fn on_path(program: &Path) -> bool {
    if program.components().count() > 1 {
        return program.is_file();
    }
    let exe = program.with_extension(std::env::consts::EXE_EXTENSION);
    std::env::var_os("PATH").is_some_and(|paths| {
        std::env::split_paths(&paths)
            .any(|dir| dir.join(program).is_file() || dir.join(&exe).is_file())
    })
}

/// Passes the compiler's diagnostics on: warnings as cargo warnings, and
/// the whole output of a failed compile. Returns whether it succeeded.
fn report(output: &Output) -> bool {
    let text = String::from_utf8_lossy(&output.stderr);
    if output.status.success() {
        for line in text.lines() {
            println!("cargo:warning={line}");
        }
        true
    } else {
        eprint!("{}{text}", String::from_utf8_lossy(&output.stdout));
        false
    }
}

/// The module group a source belongs to, mostly by its first folder. The
/// five groups cost 2 to 3.5 s each to compile at -Og on a quiet machine: the
/// parser, the syntax nodes' own members (copy, move and destruction of
/// every node), the option readers, code generation with the modules after
/// it, and the small modules with the lexer and the token builder.
fn module_of(source: &str) -> &'static str {
    // Lexing text into tokens needs nothing from the parser, and the token
    // builder needs only the lexer.
    if source == "syntax/lexer.cpp" || source == "codegen/quote.cpp" {
        return "base";
    }
    // Writing impl generics and adding bounds serves code generation.
    if source == "syntax/generics.cpp" {
        return "codegen";
    }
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

/// How the module groups merge into translation units for a job count.
/// Merged groups share their headers and templates (all five in one unit
/// cost about 40% less CPU than five units), so the layout takes no more
/// units than there are jobs to run them. Each of the small modules, the
/// option readers and code generation saves about a quarter when merged
/// with another, as does the syntax with its nodes; the pairs are chosen so
/// the units are of similar size. Three units beat five at `-j4` in wall
/// and CPU time alike (syn compiles beside them); the five groups are kept
/// for wider builds, where the largest unit sets the wall time.
fn layout(jobs: usize) -> fn(&'static str) -> &'static str {
    match jobs {
        0 | 1 => |_| "all",
        2 => |group| {
            if matches!(group, "syntax" | "nodes") {
                "syntax"
            } else {
                "rest"
            }
        },
        3..=7 => |group| match group {
            "syntax" | "nodes" => "syntax",
            "base" | "options" => "options",
            _ => "codegen",
        },
        _ => |group| group,
    }
}

/// Rewrites only on change, so an unchanged unit keeps its timestamp.
fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("write generated source");
    }
}
