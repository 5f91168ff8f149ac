// Literal text: decoding the escapes of quoted literals and reading a string
// literal's value. The lexer uses the same decoder to check literals as it
// reads them, so a literal that lexes is one that decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "syntax/imports.h"

namespace quarvel::syntax {

// The quoted literal forms; they differ in the escapes and characters they
// accept.
enum class QuoteKind : uint8_t { Str, ByteStr, CStr, Char, Byte };

// A bad escape or character: its byte offset within the decoded body.
struct EscapeError {
  size_t offset;
  std::string message;
};

// Decodes the body of a quoted literal that is not raw (the text between the
// quotes) and appends its value to `out` when given: UTF-8 for Str, Char and
// CStr, raw bytes for the byte forms. Returns the first problem, if any.
std::optional<EscapeError> unescape(std::string_view body, QuoteKind kind, std::string* out);

// The value of a string literal's source text, `"..."` or `r#"..."#`, without
// a suffix. Nothing when the text is not such a literal or does not decode.
std::optional<std::string> decode_string_literal(std::string_view text);

// One UTF-8 sequence: its code point and byte length (0 when the bytes at
// `pos` are not valid UTF-8, or `pos` is at the end).
struct Utf8Char {
  char32_t cp;
  size_t len;
};
Utf8Char decode_utf8(std::string_view s, size_t pos);
void append_utf8(std::string& out, char32_t cp);

}  // namespace quarvel::syntax
