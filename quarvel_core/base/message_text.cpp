#include "base/message_text.h"

#include <cstdint>
#include <utility>

namespace quarvel {

namespace {

// The scalar value and the length of the UTF-8 sequence at `s[i]`; a
// malformed byte is taken alone and as itself.
std::pair<char32_t, size_t> decode(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (len == 1 || i + len > s.size()) return {b, 1};
  char32_t c = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return {c, len};
}

bool is_bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void append_escaped(std::string& out, std::string_view text, bool keep_lines, size_t max_chars) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    if (chars == max_chars) {
      out += "\xE2\x80\xA6";  // …
      return;
    }
    const auto [c, len] = decode(text, i);
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (keep_lines && (c == '\n' || c == '\t')) {
      out += static_cast<char>(c);
    } else if (c == 0) {
      out += "\\0";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (control || is_bidi_control(c)) {
      out += "\\u{";
      bool digits = false;
      for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned d = (c >> shift) & 0xF;
        if (d || digits || shift == 0) {
          out += kHex[d];
          digits = true;
        }
      }
      out += '}';
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
    ++chars;
  }
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() < kMaxQuoted * 4 ? text.size() : kMaxQuoted * 4);
  append_escaped(out, text, false, kMaxQuoted);
  return out;
}

std::string whole_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, false, SIZE_MAX);
  return out;
}

std::string escaped_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, true, SIZE_MAX);
  return out;
}

}  // namespace quarvel
