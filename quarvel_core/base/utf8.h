// UTF-8, the encoding of all Rust text: one strict decoder for the engine.
// Text from rustc is always well-formed; a malformed sequence (which only a
// corrupted buffer can hold) is reported as such, and each caller decides
// what it means: the lexer refuses it, messages and scores read it as one
// replacement character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// One scalar value decoded from UTF-8.
struct Utf8Char {
  // The scalar value; kReplacementChar where the bytes are not UTF-8.
  char32_t cp;
  // Its length in bytes; 0 where the bytes are not UTF-8 (an overlong form,
  // a surrogate, a value past U+10FFFF, a cut or stray byte) or at the end.
  size_t len;

  bool valid() const { return len != 0; }
  // The bytes to step over: a malformed byte is stepped over alone.
  size_t step() const { return len != 0 ? len : 1; }
};

// The scalar value that starts at `s[pos]`.
Utf8Char decode_utf8(std::string_view s, size_t pos);

// Appends the UTF-8 form of the scalar value `cp`.
void append_utf8(std::string& out, char32_t cp);

}  // namespace quarvel
