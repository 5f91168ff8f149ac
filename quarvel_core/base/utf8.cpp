/*
 * Converts between UTF-8 bytes and scalar values. Decoding takes the length from the lead byte,
 * gathers six bits from each following byte, then checks the value's range. Encoding picks the
 * length from the value and does no checking, so callers must pass a valid scalar value.
 */
#include "base/utf8.h"

namespace quarvel {

Utf8Char decode_utf8(std::string_view s, size_t pos) {
  constexpr Utf8Char kMalformed{kReplacementChar, 0};
  if (pos >= s.size()) return kMalformed;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {b0, 1};
  size_t len;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07;
  } else {
    // Reached by a continuation byte in lead position (0x80 to 0xBF) and by 0xF8 and above.
    return kMalformed;
  }
  if (pos + len > s.size()) return kMalformed;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return kMalformed;
    // For E2 80 A6 the value goes from 0x2 to 0x80 to 0x2026.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not
  // UTF-8.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // `kMin` is indexed by length, so C0 80 decodes to 0, falls below 0x80 and is refused.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kMalformed;
  return {cp, len};
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace quarvel
