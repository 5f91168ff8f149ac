//! Uses `#[derive(Greet)]`, whose options quarvel reads.

use greet_macro::Greet;

#[derive(Greet)]
#[greet(to = "Ada", to = "Grace")]
struct Plain;

#[derive(Greet)]
#[greet(greeting = "Hi", to = "Linus")]
#[greet(style = "loud", times = 2)]
struct Loud;

#[derive(Greet)]
#[greet(to = "Hopper", style(polite(title = "Admiral")))]
struct Polite;

fn main() {
    for line in Plain::greet()
        .iter()
        .chain(Loud::greet())
        .chain(Polite::greet())
    {
        println!("{line}");
    }
}
