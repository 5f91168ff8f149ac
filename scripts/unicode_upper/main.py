"""Prints quarvel_core/from_meta/unicode_upper.h: the characters beyond ASCII
with Unicode's Uppercase property, as sorted inclusive ranges, from the
character database of the Python that runs it (`str.isupper` of one
character is that property). Python 3.11's database is Unicode 14, the
version of the committed table."""

import unicodedata

# Lines of ranges fill up to this column.
WIDTH = 110


def ranges():
    found = []
    for code in range(0x80, 0x110000):
        if not chr(code).isupper():
            continue
        if found and found[-1][1] + 1 == code:
            found[-1][1] = code
        else:
            found.append([code, code])
    return found


def lines(items):
    out, line = [], "   "
    for item in items:
        if len(line) + 1 + len(item) > WIDTH:
            out.append(line)
            line = "   "
        line += " " + item
    out.append(line)
    return "".join(l + "\n" for l in out)


def main():
    major = unicodedata.unidata_version.split(".")[0]
    items = ["{0x%X, 0x%X}," % (first, last) for first, last in ranges()]
    print(
        "// The Unicode upper-case property of the characters outside ASCII, as\n"
        f"// ranges of scalar values (Unicode {major}). Generated from Python's\n"
        "// character database by scripts/gen_unicode_upper.sh; do not edit by hand.\n"
        "#pragma once\n"
        "\n"
        '#include "base/char_ranges.h"\n'
        "\n"
        '#include "from_meta/imports.h"\n'
        "\n"
        "namespace quarvel::unicode_upper {\n"
        "\n"
        "// clang-format off\n"
        "inline constexpr CharRange kRanges[] = {\n"
        f"{lines(items)}"
        "};\n"
        "// clang-format on\n"
        "\n"
        "}  // namespace quarvel::unicode_upper",
    )


main()
