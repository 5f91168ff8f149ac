//! Which C++ compiler the build script runs, and with which flags: the
//! decisions that depend only on the environment's values, the PATH's
//! contents and the target, so that the tests can give them any of these.
//! Running the compiler is the build script's part.

use std::path::Path;

/// The compiler families, which differ in their flags.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Family {
    Gnu,
    Clang,
    /// `cl.exe` and `clang-cl`, which take MSVC's flags.
    Msvc,
}

/// The compiler to run: the words of its command (a wrapper such as
/// `sccache` or `ccache` first, when there is one, then the compiler and
/// any arguments of its own), and where they came from.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Choice {
    pub command: Vec<String>,
    /// The variable that named it, or `None` when it was found on the PATH.
    pub variable: Option<String>,
}

/// Why no compiler can be run.
#[derive(Clone, Debug, PartialEq, Eq)]
pub enum Missing {
    /// A variable names a program that is neither a file nor on the PATH.
    Named { variable: String, program: String },
    /// No variable names one, and none of these is on the PATH.
    NoneOf(Vec<&'static str>),
}

impl Missing {
    /// The one line the build stops with.
    pub fn message(&self) -> String {
        match self {
            Missing::Named { variable, program } => format!(
                "error: quarvel's engine is C++20, and the C++ compiler `{program}` (from {variable}) was not found."
            ),
            Missing::NoneOf(names) => format!(
                "error: quarvel's engine is C++20, and no C++ compiler was found: none of {} is on the PATH.",
                names
                    .iter()
                    .map(|name| format!("`{name}`"))
                    .collect::<Vec<_>>()
                    .join(", ")
            ),
        }
    }
}

/// The names a setting is read from, most specific first, as the `cc`
/// crate reads them (so a setup made for it keeps working): `CXX_<target>`
/// with the target as cargo writes it and with `_` for `-`, then
/// `HOST_CXX` (or `TARGET_CXX` when building for another target), then
/// `CXX`.
pub fn variable_names(name: &str, target: &str, host: &str) -> Vec<String> {
    let kind = if target == host { "HOST" } else { "TARGET" };
    vec![
        format!("{name}_{target}"),
        format!("{name}_{}", target.replace('-', "_")),
        format!("{kind}_{name}"),
        name.to_string(),
    ]
}

/// The first of the names that is set to something other than blanks,
/// with its value trimmed.
pub fn lookup(names: &[String], env: &dyn Fn(&str) -> Option<String>) -> Option<(String, String)> {
    names.iter().find_map(|name| {
        let value = env(name)?;
        let value = value.trim();
        (!value.is_empty()).then(|| (name.clone(), value.to_string()))
    })
}

/// The words of a command given in a variable: the whole value when it
/// names a file (a path with spaces in it), else split at blanks, as `cc`
/// splits it.
pub fn command_words(value: &str, is_file: &dyn Fn(&str) -> bool) -> Vec<String> {
    if is_file(value) {
        return vec![value.to_string()];
    }
    value.split_whitespace().map(str::to_string).collect()
}

/// Without a variable, the compilers tried in order. Clang first: it builds
/// the engine with less CPU than GCC, which makes the clean build of a small
/// macro crate about a tenth cheaper, for about 0.2 s more expansion of 200
/// derived structs in a debug build. `c++` is the system's default
/// compiler; `g++` is there when `c++` is not linked.
pub fn default_candidates(target: &str) -> Vec<&'static str> {
    if target.contains("msvc") {
        vec!["cl.exe"]
    } else {
        vec!["clang++", "c++", "g++"]
    }
}

/// The compiler to run for `target`: the one a variable names, else the
/// first default candidate on the PATH. `on_path` says whether a program
/// name (or a path) can be run.
pub fn choose(
    target: &str,
    host: &str,
    env: &dyn Fn(&str) -> Option<String>,
    on_path: &dyn Fn(&str) -> bool,
) -> Result<Choice, Missing> {
    if let Some((variable, value)) = lookup(&variable_names("CXX", target, host), env) {
        let command = command_words(&value, &|word| is_path(word) && on_path(word));
        return if on_path(&command[0]) {
            Ok(Choice {
                command,
                variable: Some(variable),
            })
        } else {
            Err(Missing::Named {
                variable,
                program: command[0].clone(),
            })
        };
    }
    let candidates = default_candidates(target);
    match candidates.iter().find(|name| on_path(name)) {
        Some(name) => Ok(Choice {
            command: vec![name.to_string()],
            variable: None,
        }),
        None => Err(Missing::NoneOf(candidates)),
    }
}

/// Whether a word names a file by its path rather than a program to look
/// up on the PATH.
pub fn is_path(word: &str) -> bool {
    Path::new(word).components().count() > 1
}

/// The family a compiler's name shows, whatever its folder, prefix or
/// version suffix (`/usr/bin/x86_64-linux-gnu-g++-12`, `clang++-14`,
/// `clang-cl.exe`); `None` for names that do not tell (`c++`, or a wrapper).
pub fn family_by_name(word: &str) -> Option<Family> {
    let file = Path::new(word).file_name()?.to_str()?.to_ascii_lowercase();
    let file = file.strip_suffix(".exe").unwrap_or(&file);
    let name = file.trim_end_matches(|c: char| c.is_ascii_digit() || c == '.' || c == '-');
    if name == "cl" || name.ends_with("clang-cl") {
        Some(Family::Msvc)
    } else if name.ends_with("clang++") || name.ends_with("clang") {
        Some(Family::Clang)
    } else if name.ends_with("g++") || name.ends_with("gcc") {
        Some(Family::Gnu)
    } else {
        None
    }
}

/// The family the command's words show by name: the first word that is not
/// a flag and names a compiler, so that a wrapper before it (`sccache
/// clang++`, `ccache g++`, a script of one's own) does not hide it.
pub fn family_of(command: &[String]) -> Option<Family> {
    command
        .iter()
        .filter(|word| !word.starts_with('-'))
        .find_map(|word| family_by_name(word))
}

/// The family a compiler's `--version` shows: Clang (Apple's too) names
/// itself, and any other compiler taking `--version` is taken for GCC.
pub fn family_by_version(text: &str) -> Family {
    if text.contains("clang") {
        Family::Clang
    } else {
        Family::Gnu
    }
}

/// The optimisation flag for cargo's `OPT_LEVEL`. A proc macro's
/// dependencies are built at level 0 unless the user asks otherwise, in
/// release builds too; there each compiler gets the level that builds the
/// engine cheapest. Clang: -O0, as -O1 costs it three times the CPU.
/// GCC: -Og, which is no dearer than -O0 (the small standard-library
/// functions it inlines leave less code to emit) and makes the expansion
/// five times faster.
/// MSVC has no such level; its nearest is /O1.
pub fn opt_flag(family: Family, opt_level: &str) -> &'static str {
    match (family, opt_level) {
        (Family::Msvc, "0" | "1" | "s" | "z") => "/O1",
        (Family::Msvc, _) => "/O2",
        (Family::Clang, "0") => "-O0",
        (Family::Gnu, "0") => "-Og",
        (_, "1") => "-O1",
        (_, "2") => "-O2",
        (_, "s") => "-Os",
        (Family::Clang, "z") => "-Oz",
        (Family::Gnu, "z") => "-Os",
        _ => "-O3",
    }
}

/// The C++ standard library to link against, for `CXXSTDLIB` when it is
/// set (an empty value links none, as with `cc`), else what the compiler
/// uses on the target: libc++ where it is the system's or where the flags
/// ask for it, none with MSVC (its library comes with the C runtime), and
/// libstdc++ elsewhere.
pub fn cxx_stdlib(target: &str, flags: &[String], variable: Option<&str>) -> Option<String> {
    if let Some(name) = variable {
        return (!name.is_empty()).then(|| name.to_string());
    }
    if target.contains("msvc") {
        None
    } else if flags.iter().any(|flag| flag == "-stdlib=libc++")
        || ["apple", "freebsd", "openbsd", "android"]
            .iter()
            .any(|os| target.contains(os))
    {
        Some("c++".to_string())
    } else {
        Some("stdc++".to_string())
    }
}

/// The archiver for GCC or Clang: the one a variable (`AR`, as `cc` reads
/// it) names, else LLVM's beside Clang when it is on the PATH, else `ar`.
pub fn archiver(
    family: Family,
    variable: Option<Vec<String>>,
    on_path: &dyn Fn(&str) -> bool,
) -> Vec<String> {
    if let Some(command) = variable {
        return command;
    }
    let name = if family == Family::Clang && on_path("llvm-ar") {
        "llvm-ar"
    } else {
        "ar"
    };
    vec![name.to_string()]
}
