//! Compiles the C++ engine from the same list of sources that CMake reads,
//! so a Rust user needs only cargo and a C++ compiler.
//!
//! The engine's clean build is part of every user's clean build, and its
//! compile runs beside syn's, so this script is tuned for it:
//! - it runs the host's compiler itself (`toolchain` chooses which, and its
//!   flags), with no build dependency of its own outside Windows: the `cc`
//!   crate and its dependencies would cost about 2 s of CPU and sit on the
//!   build's critical path before the first unit starts. A proc macro's
//!   dependencies are always built for the host, so the host's toolchain
//!   is the only one that matters;
//! - the sources are compiled as a few large translation units: each one
//!   parses the standard headers and instantiates the templates it uses
//!   once, which is most of the cost. Fewer units cost less CPU, more units
//!   finish sooner on more cores, so their number follows the job count
//!   cargo gives (`layout`);
//! - the units are compiled on threads of this script, one compiler process
//!   each;
//! - no debug information: it costs about a quarter of the compile time of
//!   template-heavy code, and users do not step through the engine;
//! - the expand tool is compiled only with the `expand-tool` feature, which
//!   its binary requires and the macro crate leaves off, as a unit of its
//!   own.

#[path = "build_script/toolchain.rs"]
mod toolchain;

use std::collections::hash_map::DefaultHasher;
use std::collections::BTreeMap;
use std::ffi::OsString;
use std::fs;
use std::hash::{Hash, Hasher};
use std::path::{Path, PathBuf};
use std::process::{exit, Command, Output};
use std::thread;
use std::time::SystemTime;
use toolchain::Family;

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

    let compiler = Compiler::find(root);
    let jobs = std::env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse().ok())
        .unwrap_or(1);
    let unit_of = layout(compiler.family, jobs);
    let mut units: BTreeMap<&str, Vec<&str>> = BTreeMap::new();
    for source in sources {
        units
            .entry(unit_of(module_of(source)))
            .or_default()
            .push(source);
    }
    // A unit of its own, so that the engine's units are the same with and
    // without the tool, and a build of the tool reuses the kept objects of
    // the engine built for a macro.
    if std::env::var_os("CARGO_FEATURE_EXPAND_TOOL").is_some() {
        units.insert("expand_tool", vec![EXPAND_TOOL]);
    }

    let engine = engine_paths(root);
    let cache = Cache::open(&out, &compiler, &engine);
    let mut compiles = Vec::new();
    for (unit, files) in &units {
        let mut text = String::new();
        for file in files {
            text.push_str(&format!("#include \"{}\"\n", root.join(file).display()));
        }
        let source = out.join(format!("unit_{unit}.cpp"));
        write_if_changed(&source, &text);
        let object = out.join(format!("unit_{unit}.{}", compiler.object_extension()));
        let entry = cache.as_ref().map(|cache| cache.entry(&text));
        if entry
            .as_ref()
            .is_some_and(|entry| Cache::load(entry, &object))
        {
            compiles.push((object, None, None));
            continue;
        }
        let mut command = compiler.compile(&source, &object);
        compiles.push((object, entry, Some(thread::spawn(move || command.output()))));
    }
    let mut objects = Vec::new();
    let mut failed = false;
    for (object, entry, compile) in compiles {
        if let Some(compile) = compile {
            match compile.join().expect("compiler thread") {
                Ok(output) if report(&output) => {
                    if let Some(entry) = entry {
                        Cache::store(&object, &entry);
                    }
                }
                Ok(_) => failed = true,
                Err(e) => {
                    eprintln!(
                        "error: could not run the C++ compiler `{}`: {e}",
                        compiler.command[0]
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
    compiler.archive(&out, &objects);

    // Rebuild when any engine source or header changes.
    for path in &engine {
        println!("cargo:rerun-if-changed={}", path.display());
    }
}

/// The name of the engine's static library.
const LIBRARY: &str = "quarvel_core_cpp";

/// A setting read from the environment, with a rerun whenever any of the
/// names it may come from changes.
fn setting(name: &str, target: &str, host: &str) -> Option<(String, String)> {
    let names = toolchain::variable_names(name, target, host);
    for name in &names {
        println!("cargo:rerun-if-env-changed={name}");
    }
    toolchain::lookup(&names, &|name| std::env::var(name).ok())
}

/// The compiler with every argument of a compile but the unit's source and
/// object, and what the build needs to know of its toolchain.
struct Compiler {
    /// The program and the arguments before ours (a wrapper's compiler, the
    /// flags given in CXX).
    command: Vec<String>,
    /// The environment MSVC's tools run in.
    envs: Vec<(OsString, OsString)>,
    family: Family,
    /// What `--version` prints (none for MSVC): part of the cache's key.
    version: Option<Vec<u8>>,
    /// The optimisation flag.
    opt: &'static str,
    /// Our other flags, then the user's CXXFLAGS.
    args: Vec<String>,
    target: String,
    host: String,
}

impl Compiler {
    /// The compiler `toolchain::choose` picks, with its flags. A missing
    /// compiler stops the build with one clear line.
    fn find(root: &Path) -> Compiler {
        let target = std::env::var("TARGET").expect("TARGET");
        let host = std::env::var("HOST").expect("HOST");
        for name in toolchain::variable_names("CXX", &target, &host) {
            println!("cargo:rerun-if-env-changed={name}");
        }
        // The choice among the defaults follows the PATH.
        println!("cargo:rerun-if-env-changed=PATH");
        let choice = toolchain::choose(
            &target,
            &host,
            &|name| std::env::var(name).ok(),
            &|program| on_path(Path::new(program)),
        );
        // Outside a developer prompt, MSVC's compiler is not on the PATH.
        let choice = choice
            .map(|choice| (choice.command, Vec::new()))
            .or_else(|missing| match missing {
                toolchain::Missing::NoneOf(_) => msvc::find(&target, "cl.exe").ok_or(missing),
                named => Err(named),
            });
        let (command, envs) = match choice {
            Ok(found) => found,
            Err(missing) => {
                eprintln!(
                    "{}\nInstall a C++20 compiler (GCC 12 or later, or Clang), or set CXX to the one to use.",
                    missing.message()
                );
                exit(1);
            }
        };
        let known = toolchain::family_of(&command);
        let version = (known != Some(Family::Msvc))
            .then(|| {
                let mut probe = run(&command, &envs);
                probe.arg("--version");
                probe.output().ok().filter(|output| output.status.success())
            })
            .flatten()
            .map(|output| output.stdout);
        let family = known.unwrap_or_else(|| {
            toolchain::family_by_version(&String::from_utf8_lossy(
                version.as_deref().unwrap_or_default(),
            ))
        });
        let opt_level = std::env::var("OPT_LEVEL").unwrap_or_else(|_| "0".to_string());
        let opt = toolchain::opt_flag(family, &opt_level);
        let include = root.display().to_string();
        let mut args: Vec<String> = match family {
            Family::Msvc => {
                let static_crt = std::env::var("CARGO_CFG_TARGET_FEATURE")
                    .is_ok_and(|features| features.split(',').any(|f| f == "crt-static"));
                let crt = if static_crt { "/MT" } else { "/MD" };
                // The engine uses neither exceptions nor RTTI (an abandoned
                // expansion comes back as a value): MSVC's standard library
                // is told so with _HAS_EXCEPTIONS=0.
                [
                    "/nologo",
                    "/EHs-c-",
                    "/D_HAS_EXCEPTIONS=0",
                    "/GR-",
                    "/std:c++20",
                    "/W4",
                    crt,
                    opt,
                    "/I",
                    &include,
                ]
                .map(String::from)
                .to_vec()
            }
            Family::Gnu | Family::Clang => {
                let mut args = vec![
                    // The linker drops what the macro does not use.
                    "-ffunction-sections",
                    "-fdata-sections",
                ];
                // The engine is linked into the proc macro, a shared library.
                if !target.contains("windows") {
                    args.push("-fPIC");
                }
                args.extend(["-std=c++20", "-I", &include, "-Wall", "-Wextra"]);
                // The engine uses neither exceptions nor RTTI (an abandoned
                // expansion comes back as a value), and compiles faster
                // without them.
                args.extend(["-fno-exceptions", "-fno-rtti"]);
                args.into_iter().map(String::from).collect()
            }
        };
        // The user's flags come last, so that they win over ours.
        if let Some((_, flags)) = setting("CXXFLAGS", &target, &host) {
            args.extend(flags.split_whitespace().map(String::from));
        }
        Compiler {
            command,
            envs,
            family,
            version,
            opt,
            args,
            target,
            host,
        }
    }

    fn object_extension(&self) -> &'static str {
        if self.family == Family::Msvc {
            "obj"
        } else {
            "o"
        }
    }

    /// The command that compiles one unit. The optimisation flag comes
    /// first, so that one in CXXFLAGS wins.
    fn compile(&self, source: &Path, object: &Path) -> Command {
        let mut command = run(&self.command, &self.envs);
        command.arg(self.opt).args(&self.args);
        if self.family == Family::Msvc {
            command
                .arg("/c")
                .arg(source)
                .arg(format!("/Fo{}", object.display()));
        } else {
            command.arg("-c").arg(source).arg("-o").arg(object);
        }
        command
    }

    /// Archives the objects with the toolchain's archiver and tells cargo to
    /// link them and the C++ standard library.
    fn archive(&self, out: &Path, objects: &[PathBuf]) {
        let (mut command, name, library) = if self.family == Family::Msvc {
            let (lib, envs) = msvc::find(&self.target, "lib.exe")
                .unwrap_or_else(|| (vec!["lib.exe".to_string()], self.envs.clone()));
            let library = out.join(format!("{LIBRARY}.lib"));
            let mut command = run(&lib, &envs);
            command
                .arg("/nologo")
                .arg(format!("/OUT:{}", library.display()));
            (command, lib[0].clone(), library)
        } else {
            let variable = setting("AR", &self.target, &self.host).map(|(_, value)| {
                toolchain::command_words(&value, &|word| Path::new(word).is_file())
            });
            let ar = toolchain::archiver(self.family, variable, &|program| {
                on_path(Path::new(program))
            });
            let library = out.join(format!("lib{LIBRARY}.a"));
            let mut command = run(&ar, &[]);
            // macOS's ar writes no timestamps with this set.
            command.env("ZERO_AR_DATE", "1").arg("crs").arg(&library);
            (command, ar[0].clone(), library)
        };
        // `r` would keep the members of an older layout.
        let _ = fs::remove_file(&library);
        match command.args(objects).output() {
            Ok(output) if output.status.success() => {}
            Ok(output) => {
                eprint!(
                    "error: the archiver `{name}` failed:\n{}{}",
                    String::from_utf8_lossy(&output.stdout),
                    String::from_utf8_lossy(&output.stderr)
                );
                exit(1);
            }
            Err(e) => {
                eprintln!("error: could not run the archiver `{name}`: {e}");
                exit(1);
            }
        }
        println!("cargo:rustc-link-search=native={}", out.display());
        println!("cargo:rustc-link-lib=static={LIBRARY}");
        let variable = setting("CXXSTDLIB", &self.target, &self.host);
        let mut flags = self.command.clone();
        flags.extend(self.args.iter().cloned());
        let stdlib = toolchain::cxx_stdlib(
            &self.target,
            &flags,
            variable.as_ref().map(|(_, value)| value.as_str()),
        );
        if let Some(stdlib) = stdlib {
            println!("cargo:rustc-link-lib={stdlib}");
        }
    }
}

/// A program's command words and the environment it runs in.
type Tool = (Vec<String>, Vec<(OsString, OsString)>);

/// A command running the first word with the rest as its first arguments.
fn run(words: &[String], envs: &[(OsString, OsString)]) -> Command {
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]).envs(envs.iter().cloned());
    command
}

/// MSVC's `cl.exe` and `lib.exe`, found the way Visual Studio's own tools
/// are when they are not on the PATH: in a developer prompt's environment,
/// else in the newest installed Visual Studio. Every variable the search
/// reads reruns the build when it changes.
#[cfg(windows)]
mod msvc {
    struct Rerun;

    impl find_msvc_tools::EnvGetter for Rerun {
        fn get_env(&self, name: &'static str) -> Option<find_msvc_tools::Env> {
            println!("cargo:rerun-if-env-changed={name}");
            std::env::var_os(name).map(find_msvc_tools::Env::Owned)
        }
    }

    /// The tool's command and the environment it needs, for an MSVC
    /// target.
    pub fn find(target: &str, tool: &str) -> Option<super::Tool> {
        let (arch, rest) = target.split_once('-')?;
        if !rest.contains("msvc") {
            return None;
        }
        let found = find_msvc_tools::find_tool_with_env(arch, tool, &Rerun)?;
        let program = found.path().to_str()?.to_string();
        let envs = found.env().into_iter().cloned().collect();
        Some((vec![program], envs))
    }
}

#[cfg(not(windows))]
mod msvc {
    /// MSVC runs only on Windows.
    pub fn find(_target: &str, _tool: &str) -> Option<super::Tool> {
        None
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
            let engine_dir = path.is_dir()
                && !matches!(
                    name,
                    "src" | "target" | "benches" | "tests" | "build_script"
                );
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
    fn open(out: &Path, compiler: &Compiler, engine: &[PathBuf]) -> Option<Cache> {
        let target = out
            .ancestors()
            .filter(|dir| {
                dir.join(".rustc_info.json").is_file()
                    || fs::read_to_string(dir.join("CACHEDIR.TAG"))
                        .is_ok_and(|tag| tag.contains("created by cargo"))
            })
            .last()?;
        let mut key = DefaultHasher::new();
        compiler.command.hash(&mut key);
        compiler.opt.hash(&mut key);
        compiler.args.hash(&mut key);
        if compiler.family != Family::Msvc {
            compiler.version.as_ref()?.hash(&mut key);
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

/// How the module groups merge into translation units for a compiler and a
/// job count. Merged groups share their headers and templates, so fewer
/// units cost less CPU, and more units finish sooner where there are cores
/// to run them beside syn. The compilers differ in how much a unit costs
/// apart from the code it emits.
/// - GCC spends about 60% of its time in the back end, which does not
///   repeat per unit: one unit costs a third less than five, two units a
///   tenth more than one. It takes two units at `-j2`, three at `-j4`, and
///   the five groups for wider builds, where the largest unit sets the wall
///   time.
/// - Clang at -O0 spends about 60% in the front end (the standard headers
///   and the engine's templates), paid once per unit: one unit costs about
///   half of five. Everything is at -O0 (the engine runs on a thread with
///   a stack of its own, `ENGINE_STACK` in `src/lib.rs`, so the parser's
///   unoptimised frames need no -O1 unit): one unit up to `-j2`, and from
///   `-j3` on the two GCC takes at `-j2`, which at `-j4` finish 1.2 s
///   sooner than one unit for 0.9 s more CPU.
///
/// The pairs and thirds are chosen so the units are of similar size.
fn layout(family: Family, jobs: usize) -> fn(&'static str) -> &'static str {
    match (family, jobs) {
        (Family::Clang, 0..=2) | (_, 0 | 1) => |_| "all",
        (Family::Clang, _) | (_, 2) => |group| {
            if matches!(group, "syntax" | "nodes" | "base") {
                "syntax"
            } else {
                "rest"
            }
        },
        (_, 3..=7) => |group| match group {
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
