#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "base/message_text.h"

namespace quarvel {
namespace {

TEST(Utf8, DecodesScalarValuesAndRefusesEverythingElse) {
  struct Case {
    std::string bytes;
    char32_t cp;
    size_t len;
  };
  const Case cases[] = {
      {"a", 'a', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x80\xAE", 0x202E, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {std::string("\0", 1), 0, 1},
      // Not UTF-8: a stray continuation byte, a cut sequence, a lead byte
      // followed by ASCII, overlong forms, a surrogate, past U+10FFFF.
      {"\x80", kReplacementChar, 0},
      {"\xE2\x80", kReplacementChar, 0},
      {"\xC3"
       "A",
       kReplacementChar, 0},
      {"\xC0\xAF", kReplacementChar, 0},
      {"\xE0\x80\xAF", kReplacementChar, 0},
      {"\xED\xA0\x80", kReplacementChar, 0},
      {"\xF4\x90\x80\x80", kReplacementChar, 0},
      {"\xFF", kReplacementChar, 0},
      {"", kReplacementChar, 0},
  };
  for (const Case& c : cases) {
    const Utf8Char u = decode_utf8(c.bytes, 0);
    EXPECT_EQ(u.cp, c.cp) << testing::PrintToString(c.bytes);
    EXPECT_EQ(u.len, c.len) << testing::PrintToString(c.bytes);
    if (u.valid()) {
      std::string again;
      append_utf8(again, u.cp);
      EXPECT_EQ(again, c.bytes);
    }
  }
}

// Messages stay UTF-8 whatever bytes they quote: a malformed byte reads as
// one replacement character.
TEST(Utf8, MessagesShowMalformedBytesAsReplacementCharacters) {
  EXPECT_EQ(quoted_text("a\xFF\xC3z"), "a\xEF\xBF\xBD\xEF\xBF\xBDz");
  EXPECT_EQ(escaped_text("\xE2\x80\n"), "\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

}  // namespace
}  // namespace quarvel
