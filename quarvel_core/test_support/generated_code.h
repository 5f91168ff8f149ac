// Reading the code the derives generate, for the tests: Rust text in the
// printer's spacing (so that two texts compare token by token), a whole
// expansion summed up as text, and the input text under the span of a
// generated token. Used by the tests only.
#pragma once

#include <string>
#include <vector>

#include "base/abandon.h"
#include "derive/derive.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "test_support/imports.h"
#include "test_support/read_options.h"

namespace quarvel::test_support {

inline std::string normal(const std::string& rust) {
  ParseResult<TokenBuffer> tokens = lex(rust);
  if (!tokens) return "does not lex: " + tokens.error().message;
  return print_tokens(*tokens);
}

// Rust text as its tokens separated by one space each, whatever the
// spacing it was written with: `a.b?,` and `a . b ? ,` read the same.
inline std::string spaced(const std::string& rust) {
  std::string out;
  auto add = [&](std::string_view piece) {
    if (!out.empty()) out += ' ';
    out += piece;
  };
  ParseResult<TokenBuffer> tokens = lex(rust);
  if (!tokens) return "does not lex: " + tokens.error().message;
  for (const Token& t : tokens->tokens()) {
    switch (t.kind) {
      case TokenKind::Ident:
        add(t.is_raw() ? "r#" + std::string(tokens->text_of(t)) : std::string(tokens->text_of(t)));
        break;
      case TokenKind::Punct: add(std::string(1, static_cast<char>(t.punct()))); break;
      case TokenKind::Literal: add(tokens->text_of(t)); break;
      case TokenKind::Open:
      case TokenKind::Close: {
        static constexpr const char* kOpen[] = {"(", "{", "[", ""};
        static constexpr const char* kClose[] = {")", "}", "]", ""};
        const int d = static_cast<int>(t.delimiter());
        if (d < 3) add(t.kind == TokenKind::Open ? kOpen[d] : kClose[d]);
        break;
      }
    }
  }
  return out;
}

// One expansion of `source`: the generated code (printed), or
// "abandoned: MESSAGE", or each error as "MESSAGE @ covered text" (just
// "MESSAGE" at the call site) joined with " | ".
inline std::string expansion_text(derive::DeriveId derive, const std::string& source) {
  ParseResult<TokenBuffer> input = lex(source);
  if (!input) return "does not lex: " + input.error().message;
  derive::Expansion e = derive::run(derive, *input);
  if (e.abandoned) return "abandoned: " + *e.abandoned;
  if (e.errors.empty()) return print_tokens(e.tokens);
  std::string out;
  for (const ParseError& error : e.errors) {
    const Diagnostic d = detail::diagnostic(source, *input, error);
    if (!out.empty()) out += " | ";
    out += d.message;
    if (d.line != 0) out += " @ " + d.covered;
  }
  return out;
}

// The tokens one expansion of `source` generates (none when it reports
// errors or does not lex).
inline TokenBuffer expansion_tokens(derive::DeriveId derive, const std::string& source) {
  ParseResult<TokenBuffer> input = lex(source);
  if (!input) return {};
  derive::Expansion e = derive::run(derive, *input);
  if (!e.errors.empty()) return {};
  return std::move(e.tokens);
}

// The text of one output token: an identifier, a punctuation character,
// or the opening delimiter of a group (`(` only).
inline std::string token_text(const TokenBuffer& out, const Token& t) {
  switch (t.kind) {
    case TokenKind::Ident: return std::string(out.text_of(t));
    case TokenKind::Punct: return std::string(1, static_cast<char>(t.punct()));
    case TokenKind::Open: return t.delimiter() == Delimiter::Parenthesis ? "(" : "";
    default: return "";
  }
}

// A row of a span table: in the code generated for `input`, the `nth` run
// of tokens reading `token` is spanned at the input text `span`.
struct SpanCase {
  const char* input;
  const char* token;
  int nth;
  const char* span;
};

// The text of `source` (lexed as `input`) under the span of the last token
// of the `nth` (0-based) run of tokens in `out` that reads `tokens` (texts
// separated by spaces); "call site" for a token without a position.
inline std::string span_text(const std::string& source, const TokenBuffer& input, const TokenBuffer& out,
                             const std::string& tokens, int nth) {
  std::vector<std::string> needle;
  for (size_t at = 0; at < tokens.size();) {
    size_t space = tokens.find(' ', at);
    if (space == std::string::npos) space = tokens.size();
    needle.push_back(tokens.substr(at, space - at));
    at = space + 1;
  }
  const std::vector<Token>& all = out.tokens();
  for (size_t i = 0; i + needle.size() <= all.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < needle.size() && match; ++k) match = token_text(out, all[i + k]) == needle[k];
    if (!match || nth-- > 0) continue;
    const Token& last = all[i + needle.size() - 1];
    if (!input.position(last.span_id())) return "call site";
    return detail::diagnostic(source, input, ParseError("", last.span_id())).covered;
  }
  return "no such token";
}

}  // namespace quarvel::test_support
