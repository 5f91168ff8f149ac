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

}  // namespace quarvel::syntax
