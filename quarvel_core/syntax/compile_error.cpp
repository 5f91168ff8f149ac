/*
 * Builds the macro call token by token, so no generated text has to be lexed again. Each message
 * goes through string_literal, which the lexer also uses for doc comments, so its escapes must be
 * valid Rust. An empty error list gives an empty buffer.
 */
#include "syntax/compile_error.h"

namespace quarvel::syntax {

std::string string_literal(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  std::string literal = "\"";
  for (unsigned char c : value) {
    switch (c) {
      case '"': literal += "\\\""; break;
      case '\\': literal += "\\\\"; break;
      case '\n': literal += "\\n"; break;
      case '\r': literal += "\\r"; break;
      case '\t': literal += "\\t"; break;
      case '\0': literal += "\\0"; break;
      default:
        // The remaining ASCII control bytes become two hex digits, so 0x1b is written as \x1b.
        // Bytes from 0x80 up take the else branch unchanged, which keeps UTF-8 sequences whole.
        if (c < 0x20 || c == 0x7f) {
          literal += "\\x";
          literal.push_back(kHex[c >> 4]);
          literal.push_back(kHex[c & 15]);
        } else {
          literal.push_back(static_cast<char>(c));
        }
    }
  }
  literal.push_back('"');
  return literal;
}

void write_compile_error(TokenBuffer& out, const ParseError& error) {
  const SpanId at = error.span;
  out.push_punct(':', Spacing::Joint, at);
  out.push_punct(':', Spacing::Alone, at);
  out.push_ident("core", at);
  out.push_punct(':', Spacing::Joint, at);
  out.push_punct(':', Spacing::Alone, at);
  out.push_ident("compile_error", at);
  out.push_punct('!', Spacing::Alone, at);
  TokenIndex open = out.open_group(Delimiter::Brace, at, at);
  out.push_literal(string_literal(error.message), at);
  out.close_group(open, at);
}

TokenBuffer render_compile_errors(const std::vector<ParseError>& errors) {
  TokenBuffer out;
  for (const ParseError& e : errors) write_compile_error(out, e);
  return out;
}

}  // namespace quarvel::syntax
