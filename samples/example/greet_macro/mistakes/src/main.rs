//! Every mistake in one attribute is reported at once, each at its place.

use greet_macro::Greet;

#[derive(Greet)]
#[greet(to = "Ada", greting = "Hi", times = "twice", style = "shouty")]
struct Typos;

#[derive(Greet)]
#[greet(to = "Ada", style(polite))]
#[greet(times = 1, times = 2, "hello")]
struct Shapes;

fn main() {}
