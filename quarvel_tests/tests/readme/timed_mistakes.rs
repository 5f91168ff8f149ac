// The README's mistakes: a misspelt key, a value the flag does not take, and
// so the required `label` missing, all reported at once.

use readme_macros::timed;

#[timed(lable = "load", quiet = "yes")]
fn load() {}

fn main() {}
