//! Prints quarvel_core/syntax/xid_table.h: the characters beyond ASCII that
//! may start or continue an identifier, as sorted inclusive ranges, taken
//! from the unicode-ident crate that the Rust side of the bridge uses.

fn ranges(is: fn(char) -> bool) -> String {
    let mut ranges: Vec<(u32, u32)> = Vec::new();
    for code in (0x80..=0x10FFFF).filter(|&c| char::from_u32(c).is_some_and(is)) {
        match ranges.last_mut() {
            Some(last) if last.1 + 1 == code => last.1 = code,
            _ => ranges.push((code, code)),
        }
    }
    // Six ranges a line.
    ranges
        .chunks(6)
        .map(|line| {
            let line: Vec<String> = line
                .iter()
                .map(|(first, last)| format!("{{0x{first:X}, 0x{last:X}}},"))
                .collect();
            format!("    {}\n", line.join(" "))
        })
        .collect()
}

fn main() {
    print!(
        "// The characters beyond ASCII that may start or continue an identifier\n\
         // (Unicode's XID_Start and XID_Continue), as sorted inclusive ranges.\n\
         // Generated from the unicode-ident crate by scripts/gen_xid_table.sh;\n\
         // do not edit.\n\
         // clang-format off\n\
         #pragma once\n\n\
         #include \"base/char_ranges.h\"\n\n\
         namespace quarvel::syntax::xid {{\n\n\
         inline constexpr CharRange kStart[] = {{\n{}}};\n\n\
         inline constexpr CharRange kContinue[] = {{\n{}}};\n\n\
         }}  // namespace quarvel::syntax::xid\n",
        ranges(unicode_ident::is_xid_start),
        ranges(unicode_ident::is_xid_continue)
    );
}
