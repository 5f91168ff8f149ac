//! Reading the two-column shared cases of testdata/cases (the format is in
//! its README; the files read here hold no escapes).

/// The rows of testdata/cases/`name`: line number and the two fields. A
/// row with another number of fields, or a file without rows, fails the
/// test, as in the engine's suite.
pub fn two_columns(name: &str) -> Vec<(usize, String, String)> {
    let path = format!("{}/../testdata/cases/{name}", env!("CARGO_MANIFEST_DIR"));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
    let rows: Vec<_> = text
        .lines()
        .enumerate()
        .filter(|(_, line)| !line.is_empty() && !line.starts_with('#'))
        .skip(1) // the column names
        .map(|(i, line)| match line.split('\t').collect::<Vec<_>>()[..] {
            [first, second] => (i + 1, first.to_owned(), second.to_owned()),
            ref fields => panic!(
                "{path}:{}: expected 2 fields, found {}",
                i + 1,
                fields.len()
            ),
        })
        .collect();
    assert!(!rows.is_empty(), "{name}: no cases");
    rows
}
