// The tests' entry point to option reading: a derive input written as Rust
// text goes in, the option record or the diagnostics (message, line,
// column, and the text they point at) come out, so that a test reads like
// the macro's user. Used by the tests only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/abandon.h"
#include "error/error.h"
#include "options/outer_derive_options.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "test_support/imports.h"

namespace quarvel::test_support {

// One row of a table test: a fixture (a derive input, or a meta item) and
// the outcome expected of it.
struct Case {
  std::string source;
  std::string expected;
};

struct Diagnostic {
  std::string message;
  // 1-based; 0 for an error at the derive's call site.
  uint32_t line = 0;
  uint32_t column = 0;
  // The source text from the error's start span to its end span.
  std::string covered;
};

template <typename R>
struct OptionsRead {
  // The input stays alive beside the record, which points into it.
  std::unique_ptr<std::string> text;
  std::unique_ptr<TokenBuffer> tokens;
  std::unique_ptr<syntax::DeriveInput> input;
  std::optional<R> options;
  std::vector<Diagnostic> errors;
  // The message of an abandoned expansion.
  std::optional<std::string> abandoned;

  // "ok", "abandoned: MESSAGE", or each error as "MESSAGE @ covered text"
  // (just "MESSAGE" at the call site), joined with " | ".
  std::string summary() const {
    if (abandoned) return "abandoned: " + *abandoned;
    if (errors.empty()) return "ok";
    std::string out;
    for (const Diagnostic& d : errors) {
      if (!out.empty()) out += " | ";
      out += d.message;
      if (d.line != 0) out += " @ " + d.covered;
    }
    return out;
  }
};

namespace detail {

inline size_t offset_of(const std::string& text, SourcePos pos) {
  size_t offset = 0;
  for (uint32_t line = 1; line < pos.line && offset < text.size(); ++line) {
    size_t nl = text.find('\n', offset);
    if (nl == std::string::npos) return text.size();
    offset = nl + 1;
  }
  return std::min(text.size(), offset + pos.column - 1);
}

inline Diagnostic diagnostic(const std::string& text, const TokenBuffer& tokens, const ParseError& error) {
  Diagnostic d{error.message, 0, 0, ""};
  const SpanInfo* at = tokens.position(error.span);
  if (!at) return d;
  d.line = at->start.line;
  d.column = at->start.column;
  const size_t begin = offset_of(text, at->start);
  const size_t end = offset_of(text, at->end);
  if (end > begin) d.covered = text.substr(begin, end - begin);
  return d;
}

}  // namespace detail

// Lexes and parses `source` as a derive input and runs `build` on it
// (`FromMetaOptions::make`, or `build_options(Core::start(input), input)`).
// Text that does not lex or parse throws: fixtures are meant to be valid
// Rust.
template <typename Build>
auto read_options(std::string source, Build build) {
  using R = typename std::decay_t<decltype(build(std::declval<const syntax::DeriveInput&>()).value())>;
  OptionsRead<R> out;
  out.text = std::make_unique<std::string>(std::move(source));
  ParseResult<TokenBuffer> lexed = lex(*out.text);
  if (!lexed) throw std::runtime_error("fixture does not lex: " + lexed.error().message);
  out.tokens = std::make_unique<TokenBuffer>(std::move(*lexed));
  ParseResult<syntax::DeriveInput> parsed = syntax::parse_derive_input(Cursor(*out.tokens));
  if (!parsed) throw std::runtime_error("fixture does not parse: " + parsed.error().message);
  out.input = std::make_unique<syntax::DeriveInput>(std::move(*parsed));
  AbandonScope scope;
  auto result = build(*out.input);
  if (scope.abandoned()) {
    out.abandoned = scope.message();
  } else if (result) {
    out.options.emplace(std::move(*result));
  } else {
    for (const ParseError& e : std::move(result).error().to_parse_errors())
      out.errors.push_back(detail::diagnostic(*out.text, *out.tokens, e));
  }
  return out;
}

// The options of the outer derive `derive` read from `source`.
inline auto read_outer_options(options::DeriveId derive, std::string source) {
  return read_options(std::move(source), [derive](const syntax::DeriveInput& input) {
    return options::OuterDeriveOptions::make(options::derive_row(derive), input);
  });
}

}  // namespace quarvel::test_support
