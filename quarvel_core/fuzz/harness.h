// The robustness harness: a corpus of derive inputs, the input number `i`
// made from it by a seeded run of mutations, and the checks of check.h on
// that input. The driver (fuzz_main.cpp) runs many inputs under the
// sanitizers with a time limit each; the test runs a small fixed set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/imports.h"
#include "fuzz/mutator.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace quarvel::fuzz {

// Typical option types, as the derives receive them: options on the
// container, the fields and the variants, in every form they take, and
// the `$crate` paths of an options type that a `macro_rules!` writes.
inline constexpr std::string_view kBuiltinSeeds[] = {
    R"(#[quarvel(rename_all = "snake_case", default, allow_unknown_fields)]
pub struct Options {
    /// Print what the macro does.
    #[quarvel(default)]
    verbose: bool,
    #[quarvel(rename = "label", default = "make_name")]
    name: String,
    #[quarvel(multiple)]
    alias: Vec<String>,
    #[quarvel(skip)]
    cache: Option<u8>,
    #[quarvel(flatten)]
    rest: Inner,
    #[quarvel(with = parse::path, map = "Into::into")]
    target: syn::Path,
})",
    R"(#[quarvel(from_word = || Ok(Mode::Fast), from_none = none, and_then = Self::check)]
enum Mode<'a, T: Clone + 'a = u8> where T: Default {
    #[quarvel(word)]
    Fast,
    #[quarvel(rename = "lvl")]
    Level(u8),
    Custom { depth: u8, #[quarvel(default)] name: &'a str },
    #[quarvel(skip)]
    Hidden(T),
})",
    R"(#[derive(Debug)]
#[quarvel(bound = "T: Clone, U: for<'b> Fn(&'b u8) -> u8", supports(struct_named, enum_any))]
struct Generic<T, U, const N: usize = 3> where T: Iterator<Item = [u8; N]>, {
    pub(crate) items: [T; N],
    #[quarvel(default = Default::default)]
    call: fn(&U) -> Box<dyn Fn() + Send>,
    #[quarvel(rename = "r#type")]
    r#type: <T as Iterator>::Item,
})",
    R"(#[quarvel(forward_attrs(allow, doc, cfg), attributes(my_attr))]
pub(in crate::a) struct Receiver {
    ident: syn::Ident,
    vis: syn::Visibility,
    generics: syn::Generics,
    data: quarvel::ast::Data<(), Field>,
    attrs: Vec<syn::Attribute>,
})",
    R"(struct Newtype(#[quarvel(with = parse)] u8);)",
    R"(#[quarvel(default = || Tuple(1, -2))] struct Tuple(pub u8, i32,);)",
    R"(#[quarvel(rename_all = "kebab-case")] enum Unit { A, #[quarvel(rename = "bee")] B = 2, C })",
    R"(#[quarvel(map = |x: Self| x, default)] struct Exprs { #[quarvel(default = [1, 2].len() as u8 + (3 * 4))] n: u8, #[quarvel(default = if true { 1 } else { 2 })] m: u8 })",
    R"(#[quarvel(and_then = $crate::check, default = $crate::preset)]
pub struct FromMacro<T: $crate::Bound> where T: $crate::Bound {
    count: $crate::Count,
    #[quarvel(default = $crate::make)]
    level: u8,
    #[quarvel(skip)]
    marker: $crate::Marker<T>,
})",
    R"(union U { a: u8, b: f32 })",
    R"(#[quarvel(supports(struct_tuple, struct_newtype))] struct Empty {})",
};

enum class Mode : uint8_t { Tokens, Text, Wire };

// One input of the harness, regenerated from the corpus and its number.
struct Input {
  Mode mode = Mode::Tokens;
  std::string text;           // Text
  std::vector<Piece> pieces;  // Tokens, Wire
  uint64_t wire = 0;          // Wire: which record, field and value
};

// The corpus entry, the mode and the mutations come from `seed` and
// `index` alone (and the size limit of the mutations, in bytes of text).
// Every corpus entry must lex.
inline Input make_input(const std::vector<std::string>& corpus, uint64_t seed, uint64_t index,
                        size_t max_bytes = kMaxBytes) {
  Rng rng(seed * 0x100000001B3ull ^ index);
  Input in;
  const std::string& base = corpus[rng.below(corpus.size())];
  const size_t roll = rng.below(10);
  in.mode = roll < 6 ? Mode::Tokens : roll < 9 ? Mode::Text : Mode::Wire;
  const size_t edits = 1 + rng.below(4);
  if (in.mode == Mode::Text) {
    in.text = base;
    for (size_t i = 0; i < edits; ++i) mutate_text(in.text, rng, max_bytes);
    return in;
  }
  in.pieces = pieces_of(*lex(base));
  if (in.mode == Mode::Tokens) {
    for (size_t i = 0; i < edits; ++i) mutate_tokens(in.pieces, rng, max_bytes);
  }
  in.wire = rng.next();
  return in;
}

// The checks of check.h on the input: an empty string, or the fault.
inline std::string run_input(const Input& in) {
  switch (in.mode) {
    case Mode::Text: return check_text(in.text);
    case Mode::Tokens: return check_tokens(build(in.pieces));
    case Mode::Wire: {
      const auto w = in.wire;
      return check_wire(build(in.pieces), w & 0xFFFF, (w >> 16) & 0xFF, static_cast<uint32_t>(w >> 32));
    }
  }
  return "";
}

// The input as Rust text, to read a reproducer (invisible groups print as
// their contents).
inline std::string describe(const Input& in) {
  if (in.mode == Mode::Text) return in.text;
  return print_tokens(build(in.pieces));
}

}  // namespace quarvel::fuzz
