#!/usr/bin/env bash
# Installs what the builds need on a fresh machine, and only what is
# missing, from the system's packages and with rustup:
#
#   bash scripts/setup.sh [PART...]
#
#   cxx           GCC's g++, the C++20 compiler every build uses
#   cmake         CMake, Ninja and GoogleTest, for the engine's C++ tests
#   clang         Clang, for the second warning-free build
#   clang-format  the format check of the engine's C++
#   rust          rustfmt, beside cargo (which rustup installs, not this script)
#   clippy        clippy
#   rust-1.82     the toolchain of the crates' `rust-version`, for its stage
#
# No PART means all of them (the test command). The main job asks for
# `cxx rust`, the quick tests for `cxx cmake rust`. Prints nothing when all
# is there; the installers' output goes to a log that is printed only when
# they fail.
set -euo pipefail

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(cxx cmake clang clang-format rust clippy rust-1.82)

log=$(mktemp "${TMPDIR:-/tmp}/quarvel-setup.XXXXXX")
trap 'rm -f "$log"' EXIT

# `quietly WHAT COMMAND...`: runs the command with its output in the log;
# on failure prints the log and stops.
quietly() {
  local what=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: $what failed:" >&2
    cat "$log" >&2
    exit 1
  fi
}

packages=()
components=()
toolchains=()
for part in "${parts[@]}"; do
  case $part in
  cxx) command -v g++ >/dev/null || packages+=(g++) ;;
  cmake)
    command -v cmake >/dev/null || packages+=(cmake)
    command -v ninja >/dev/null || packages+=(ninja-build)
    [ -e /usr/lib/x86_64-linux-gnu/libgtest.a ] || [ -e /usr/lib/libgtest.a ] || packages+=(libgtest-dev)
    ;;
  clang) command -v clang++ >/dev/null || packages+=(clang) ;;
  clang-format) command -v clang-format >/dev/null || packages+=(clang-format) ;;
  rust) components+=(rustfmt) ;;
  clippy) components+=(clippy) ;;
  rust-1.82) toolchains+=(1.82) ;;
  *)
    echo "setup: unknown part '$part' (cxx, cmake, clang, clang-format, rust, clippy, rust-1.82)" >&2
    exit 64
    ;;
  esac
done

if [ ${#packages[@]} -gt 0 ]; then
  echo "setup: installing ${packages[*]}"
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  quietly "apt-get update" "${sudo[@]}" apt-get update -q
  quietly "apt-get install ${packages[*]}" \
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${packages[@]}"
fi

if [ ${#components[@]} -gt 0 ]; then
  if ! command -v cargo >/dev/null; then
    [ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"
  fi
  command -v cargo >/dev/null || { echo "setup: cargo not found; install Rust with rustup" >&2; exit 1; }
  if command -v rustup >/dev/null; then
    installed=$(rustup component list --installed 2>/dev/null)
    for component in "${components[@]}"; do
      if ! grep -q "^$component" <<<"$installed"; then
        echo "setup: adding the Rust component $component"
        quietly "rustup component add $component" rustup component add "$component"
      fi
    done
  fi
fi

# Toolchains beside the default one, with rustup, each in its minimal form.
for toolchain in "${toolchains[@]}"; do
  command -v rustup >/dev/null || { [ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"; }
  command -v rustup >/dev/null || { echo "setup: rustup not found, needed for Rust $toolchain" >&2; exit 1; }
  if ! rustup run "$toolchain" rustc --version >/dev/null 2>&1; then
    echo "setup: installing Rust $toolchain"
    quietly "rustup toolchain install $toolchain" rustup toolchain install "$toolchain" --profile minimal --no-self-update
  fi
done
