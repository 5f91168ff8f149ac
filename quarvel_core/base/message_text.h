// Text that goes into a message safely: nothing a user wrote can cut the
// message short (a NUL), reorder what a terminal shows (bidirectional
// controls), or flood it (a 1 MB value). A macro author's own text is
// escaped the same way but never cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel {

// The longest user text quoted in a message, in characters; longer text is
// cut there and "…" added. Only text far longer than any name or value a
// person reads is cut.
inline constexpr size_t kMaxQuoted = 1024;

// Text from the macro's user quoted in a message (an unknown field name or
// value): cut to kMaxQuoted characters, with every control character
// (newlines included) and bidirectional control written as an escape
// (`\0`, `\t`, `\n`, `\r`, `\u{202e}`).
[[nodiscard]] std::string quoted_text(std::string_view text);

// A macro author's text quoted in a message (a field name, a format or type
// name): the escapes of quoted_text, never cut.
[[nodiscard]] std::string whole_text(std::string_view text);

// A whole message or printed text: the same escapes, except that newlines
// and tabs stay, since a message or printed code may hold lines.
[[nodiscard]] std::string escaped_text(std::string_view text);

}  // namespace quarvel
