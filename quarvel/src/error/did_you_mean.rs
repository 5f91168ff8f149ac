//! The suggestion of a similar known name for an unknown one.

/// Picks the candidate most similar to `name` by the Jaro–Winkler measure.
///
/// A candidate qualifies when it scores strictly more than 0.8 and is not
/// `name` itself (a name that is known but refused, such as a skipped
/// variant's, would otherwise suggest itself); the first of equally scored
/// candidates wins. A candidate that differs from `name` only in the case of
/// ASCII letters scores 1, so it is always the suggestion. Returns the score
/// with the candidate, or `None` when no candidate qualifies.
///
/// ```
/// let best = quarvel::error::did_you_mean("nmae", ["name", "value"]);
/// assert_eq!(best.map(|(_, name)| name), Some("name".to_string()));
/// assert_eq!(quarvel::error::did_you_mean("xyz", ["name", "value"]), None);
/// let best = quarvel::error::did_you_mean("GET", ["get", "post"]);
/// assert_eq!(best, Some((1.0, "get".to_string())));
/// ```
pub fn did_you_mean<'a, T, I>(name: &str, candidates: I) -> Option<(f64, String)>
where
    T: AsRef<str> + 'a + ?Sized,
    I: IntoIterator<Item = &'a T>,
{
    let mut best: Option<(f64, &str)> = None;
    for candidate in candidates {
        let candidate = candidate.as_ref();
        if candidate == name {
            continue;
        }
        let score = if candidate.eq_ignore_ascii_case(name) {
            1.0
        } else {
            jaro_winkler(name, candidate)
        };
        let better = match best {
            Some((best_score, _)) => score > best_score,
            None => true,
        };
        if score > 0.8 && better {
            best = Some((score, candidate));
        }
    }
    best.map(|(score, candidate)| (score, candidate.to_owned()))
}

/// The Jaro–Winkler similarity of two texts, over Unicode scalar values.
fn jaro_winkler(a: &str, b: &str) -> f64 {
    let a: Vec<char> = a.chars().collect();
    let b: Vec<char> = b.chars().collect();
    let jaro = jaro(&a, &b);
    if jaro <= 0.7 {
        return jaro;
    }
    let prefix = a.iter().zip(&b).take(4).take_while(|(x, y)| x == y).count();
    jaro + 0.1 * prefix as f64 * (1.0 - jaro)
}

fn jaro(a: &[char], b: &[char]) -> f64 {
    if a.is_empty() && b.is_empty() {
        return 1.0;
    }
    if a.is_empty() || b.is_empty() {
        return 0.0;
    }
    let window = (a.len().max(b.len()) / 2).saturating_sub(1);
    let mut b_matched = vec![false; b.len()];
    let mut a_matches = Vec::new();
    for (i, &c) in a.iter().enumerate() {
        let low = i.saturating_sub(window);
        let high = (i + window + 1).min(b.len());
        for j in low..high {
            if !b_matched[j] && b[j] == c {
                b_matched[j] = true;
                a_matches.push(c);
                break;
            }
        }
    }
    let matches = a_matches.len();
    if matches == 0 {
        return 0.0;
    }
    let b_matches = b
        .iter()
        .zip(&b_matched)
        .filter(|(_, &m)| m)
        .map(|(&c, _)| c);
    let transpositions = a_matches
        .iter()
        .zip(b_matches)
        .filter(|(x, y)| **x != *y)
        .count()
        / 2;
    let m = matches as f64;
    (m / a.len() as f64 + m / b.len() as f64 + (m - transpositions as f64) / m) / 3.0
}
