//! The build script's choice of C++ compiler and flags, given an
//! environment, a PATH and a target of the test's own.

#[path = "../build_script/toolchain.rs"]
mod toolchain;

use toolchain::{Choice, Family, Missing};

const LINUX: &str = "x86_64-unknown-linux-gnu";
const ARM: &str = "aarch64-unknown-linux-gnu";
const MSVC: &str = "x86_64-pc-windows-msvc";

fn words(text: &str) -> Vec<String> {
    text.split(' ').map(str::to_string).collect()
}

/// The environment, and the choice expected.
type Case = (
    &'static [(&'static str, &'static str)],
    Result<Choice, Missing>,
);

#[test]
fn choice_of_compiler() {
    let all = &[
        "clang++",
        "c++",
        "g++",
        "sccache",
        "ccache",
        "/tmp/record-cxx",
    ][..];
    let found = |command: &str, variable: Option<&str>| {
        Ok(Choice {
            command: words(command),
            variable: variable.map(str::to_string),
        })
    };
    // The target, the host and the programs on the PATH, and the cases run
    // with them.
    let groups: &[(&str, &str, &[&str], &[Case])] = &[
        (
            LINUX,
            LINUX,
            all,
            &[
                // Without a variable: clang++ first.
                (&[], found("clang++", None)),
                // A blank variable counts as unset.
                (&[("CXX", "  ")], found("clang++", None)),
                // CXX wins over the defaults, with a wrapper before the
                // compiler and arguments after it.
                (&[("CXX", "g++")], found("g++", Some("CXX"))),
                (
                    &[("CXX", " sccache  clang++ ")],
                    found("sccache clang++", Some("CXX")),
                ),
                (
                    &[("CXX", "ccache g++ -m64")],
                    found("ccache g++ -m64", Some("CXX")),
                ),
                (
                    &[("CXX", "/tmp/record-cxx g++")],
                    found("/tmp/record-cxx g++", Some("CXX")),
                ),
                // The target's own names win over HOST_CXX, which wins over
                // CXX.
                (
                    &[("CXX", "g++"), ("HOST_CXX", "c++")],
                    found("c++", Some("HOST_CXX")),
                ),
                (
                    &[("HOST_CXX", "c++"), ("CXX_x86_64_unknown_linux_gnu", "g++")],
                    found("g++", Some("CXX_x86_64_unknown_linux_gnu")),
                ),
                (
                    &[
                        ("CXX_x86_64_unknown_linux_gnu", "g++"),
                        ("CXX_x86_64-unknown-linux-gnu", "c++"),
                    ],
                    found("c++", Some("CXX_x86_64-unknown-linux-gnu")),
                ),
            ],
        ),
        // Then c++, then g++.
        (LINUX, LINUX, &["c++", "g++"], &[(&[], found("c++", None))]),
        (LINUX, LINUX, &["g++"], &[(&[], found("g++", None))]),
        (
            LINUX,
            LINUX,
            &["cl.exe", "cc"],
            &[(&[], Err(Missing::NoneOf(vec!["clang++", "c++", "g++"])))],
        ),
        // A path with a space in it that names a file is one word.
        (
            LINUX,
            LINUX,
            &["/opt/my tools/clang++"],
            &[(
                &[("CXX", "/opt/my tools/clang++")],
                Ok(Choice {
                    command: vec!["/opt/my tools/clang++".to_string()],
                    variable: Some("CXX".to_string()),
                }),
            )],
        ),
        // For another target, TARGET_CXX is read and HOST_CXX is not.
        (
            ARM,
            LINUX,
            all,
            &[
                (
                    &[("HOST_CXX", "g++"), ("TARGET_CXX", "c++")],
                    found("c++", Some("TARGET_CXX")),
                ),
                (&[("HOST_CXX", "g++")], found("clang++", None)),
            ],
        ),
        // A variable naming a missing program is an error, not a reason to
        // take a default.
        (
            LINUX,
            LINUX,
            &["g++"],
            &[(
                &[("CXX", "sccache g++")],
                Err(Missing::Named {
                    variable: "CXX".to_string(),
                    program: "sccache".to_string(),
                }),
            )],
        ),
        // MSVC's compiler for an MSVC target, from a developer prompt.
        (
            MSVC,
            MSVC,
            &["cl.exe", "clang++"],
            &[(&[], found("cl.exe", None))],
        ),
        (
            MSVC,
            MSVC,
            &["clang++"],
            &[(&[], Err(Missing::NoneOf(vec!["cl.exe"])))],
        ),
    ];
    for (target, host, path, cases) in groups {
        for (env, expected) in *cases {
            let env_of = |name: &str| {
                env.iter()
                    .find(|(key, _)| *key == name)
                    .map(|(_, value)| value.to_string())
            };
            let on_path = |program: &str| path.contains(&program);
            let chosen = toolchain::choose(target, host, &env_of, &on_path);
            assert_eq!(&chosen, expected, "{target} {env:?} {path:?}");
        }
    }
}

#[test]
fn missing_compiler_messages() {
    assert_eq!(
        Missing::NoneOf(vec!["clang++", "c++", "g++"]).message(),
        "error: quarvel's engine is C++20, and no C++ compiler was found: none of `clang++`, `c++`, `g++` is on the PATH."
    );
    let named = Missing::Named {
        variable: "CXX".to_string(),
        program: "g++-15".to_string(),
    };
    assert_eq!(
        named.message(),
        "error: quarvel's engine is C++20, and the C++ compiler `g++-15` (from CXX) was not found."
    );
}

#[test]
fn family_from_the_command_or_its_version() {
    let cases = [
        ("clang++", Some(Family::Clang)),
        ("/usr/bin/clang++-14", Some(Family::Clang)),
        ("clang", Some(Family::Clang)),
        ("g++", Some(Family::Gnu)),
        ("/usr/bin/x86_64-linux-gnu-g++-12", Some(Family::Gnu)),
        ("gcc-13 -x c++", Some(Family::Gnu)),
        ("cl.exe", Some(Family::Msvc)),
        ("CL.EXE /nologo", Some(Family::Msvc)),
        ("clang-cl.exe", Some(Family::Msvc)),
        // A wrapper or a flag before the compiler does not hide it.
        ("sccache clang++", Some(Family::Clang)),
        ("ccache g++", Some(Family::Gnu)),
        ("/tmp/record-cxx -v g++", Some(Family::Gnu)),
        // Names that do not tell: the compiler's `--version` decides.
        ("c++", None),
        ("ccache c++", None),
        ("icpx", None),
    ];
    for (command, family) in cases {
        assert_eq!(toolchain::family_of(&words(command)), family, "{command}");
    }
    let versions = [
        ("Debian clang version 14.0.6\nTarget: x86_64-pc-linux-gnu", Family::Clang),
        ("Apple clang version 15.0.0 (clang-1500.3.9.4)", Family::Clang),
        ("c++ (Debian 12.2.0-14+deb12u1) 12.2.0\nCopyright (C) 2022 Free Software Foundation, Inc.", Family::Gnu),
    ];
    for (text, family) in versions {
        assert_eq!(toolchain::family_by_version(text), family, "{text}");
    }
}

#[test]
fn optimisation_per_family_and_level() {
    use Family::{Clang, Gnu, Msvc};
    let cases = [
        (Clang, "0", "-O0"),
        (Gnu, "0", "-Og"),
        (Msvc, "0", "/O1"),
        (Clang, "1", "-O1"),
        (Gnu, "2", "-O2"),
        (Clang, "3", "-O3"),
        (Gnu, "s", "-Os"),
        (Clang, "z", "-Oz"),
        (Gnu, "z", "-Os"),
        (Msvc, "z", "/O1"),
        (Msvc, "3", "/O2"),
    ];
    for (family, level, flag) in cases {
        assert_eq!(
            toolchain::opt_flag(family, level),
            flag,
            "{family:?} {level}"
        );
    }
}

#[test]
fn standard_library_and_archiver() {
    let none: &[String] = &[];
    let cases = [
        (LINUX, none, None, Some("stdc++")),
        (LINUX, &words("-stdlib=libc++")[..], None, Some("c++")),
        ("aarch64-apple-darwin", none, None, Some("c++")),
        ("x86_64-unknown-freebsd", none, None, Some("c++")),
        (MSVC, none, None, None),
        // CXXSTDLIB wins; set empty, it links none.
        (LINUX, none, Some("c++"), Some("c++")),
        (LINUX, none, Some(""), None),
    ];
    for (target, flags, variable, library) in cases {
        assert_eq!(
            toolchain::cxx_stdlib(target, flags, variable).as_deref(),
            library,
            "{target} {flags:?} {variable:?}"
        );
    }

    let with_llvm = |program: &str| program == "llvm-ar";
    let without = |_: &str| false;
    assert_eq!(
        toolchain::archiver(Family::Clang, None, &with_llvm),
        words("llvm-ar")
    );
    assert_eq!(
        toolchain::archiver(Family::Clang, None, &without),
        words("ar")
    );
    assert_eq!(
        toolchain::archiver(Family::Gnu, None, &with_llvm),
        words("ar")
    );
    assert_eq!(
        toolchain::archiver(Family::Gnu, Some(words("gcc-ar")), &with_llvm),
        words("gcc-ar")
    );
}
