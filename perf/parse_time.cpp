// Time of parsing a derive input of 1,000 fields: simple fields, and fields
// with attributes and nested types. Built and run by perf/parse_time.sh.
#include <chrono>
#include <cstdio>
#include <string>

#include "syntax/lexer.h"
#include "syntax/parser.h"

namespace {

// Lexing happens once, before the clock starts, so the mean covers parsing alone. A failed lex or
// parse prints its message and returns -1 in place of a time.
double parse_ms(const std::string& source) {
  auto tokens = quarvel::syntax::lex(source);
  if (!tokens) {
    std::printf("lex: %s\n", tokens.error().message.c_str());
    return -1;
  }
  constexpr int kRuns = 50;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    // Each run takes a new cursor at the first token of the same buffer. The parsed item dies at
    // the end of the iteration, so freeing it is part of the measured time.
    auto item = quarvel::syntax::parse_derive_input(quarvel::tokens::Cursor(*tokens));
    if (!item) {
      std::printf("parse: %s\n", item.error().message.c_str());
      return -1;
    }
  }
  std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRuns;
}

}  // namespace

int main() {
  std::string simple = "struct S {", rich = "struct R<T: Clone> where T: Default {";
  for (int i = 0; i < 1000; ++i) {
    // Every field ends in a comma, the last included, so the closing brace can simply be appended.
    simple += " f" + std::to_string(i) + ": u8,";
    rich += " #[quarvel(rename = \"x\", default)] pub f" + std::to_string(i) +
            ": Vec<Option<(T, &'static str, [u8; 4])>>,";
  }
  simple += "}";
  rich += "}";
  std::printf("1000 fields `fN: u8`: %.3f ms per parse\n", parse_ms(simple));
  std::printf("1000 fields with attributes and nested types: %.3f ms per parse\n", parse_ms(rich));
}
