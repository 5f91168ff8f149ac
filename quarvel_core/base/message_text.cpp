/*
 * Escapes text for messages one decoded character at a time. The three public functions share one
 * loop and differ only in whether lines are kept and where the text is cut. The limit counts
 * source characters, not the bytes or escapes written.
 */
#include "base/message_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace quarvel {

namespace {

bool is_bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void append_escaped(std::string& out, std::string_view text, bool keep_lines, size_t max_chars) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    // The limit is tested only while text remains, so 1024 characters pass uncut and 1025 give
    // 1024 followed by the ellipsis.
    if (chars == max_chars) {
      out += "\xE2\x80\xA6";  // …
      return;
    }
    const Utf8Char u = decode_utf8(text, i);
    const char32_t c = u.cp;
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
      // Goes from the highest hex digit down, skipping leading zeros but keeping inner ones:
      // 0x202E gives `202e`, 0x1B gives `1b`.
      for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned d = (c >> shift) & 0xF;
        if (d || digits || shift == 0) {
          out += kHex[d];
          digits = true;
        }
      }
      out += '}';
    } else {
      // A malformed byte is shown as the replacement character, so that a
      // message is always UTF-8.
      append_utf8(out, c);
    }
    i += u.step();
    ++chars;
  }
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out;
  // A UTF-8 character takes at most four bytes, so 4096 bytes hold a cut text without escapes, and
  // a huge input reserves no more.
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
