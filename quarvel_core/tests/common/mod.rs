//! Reading the two-column shared cases of testdata/cases (the format is in
//! its README; the files read here hold no escapes).

/// The rows of testdata/cases/`name`: line number and the two fields.
pub fn two_columns(name: &str) -> Vec<(usize, String, String)> {
    let path = format!("{}/../testdata/cases/{name}", env!("CARGO_MANIFEST_DIR"));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
    let rows: Vec<_> = text
        .lines()
        .enumerate()
        .filter(|(_, line)| !line.is_empty() && !line.starts_with('#'))
        .skip(1) // the column names
        .map(|(i, line)| {
            let (first, second) = line.split_once('\t').expect("two columns");
            (i + 1, first.to_owned(), second.to_owned())
        })
        .collect();
    assert!(!rows.is_empty(), "{name}: no cases");
    rows
}
