//! Uses `#[derive(Describe)]`, whose options quarvel reads, on generic
//! structs and enums, and prints what it made of them.

// The fields are only described, never read.
#![allow(dead_code)]

use describe_macro::Describe;

/// A point in the plane.
#[derive(Describe)]
#[describe(style = "long", label(text = "geometry"))]
struct Point<T> {
    #[describe(rename = "horizontal")]
    x: T,
    y: T,
    #[describe(skip)]
    cache: Option<T>,
}

/// Something to draw.
#[derive(Describe)]
#[describe(style(long))]
enum Shape<T: Copy> {
    /// A round one.
    Circle {
        radius: T,
    },
    Square(#[describe(rename = "side")] T),
    #[describe(skip)]
    Hidden,
    Empty,
}

/// Two options in two attributes act as one list.
#[derive(Describe)]
#[describe(rename = "Marker")]
#[describe(label(text = "unit", uppercase))]
struct Unit;

#[derive(Describe)]
struct Pair<'a, T>
where
    T: Clone,
{
    left: &'a T,
    right: T,
}

fn main() {
    for text in [
        Point::<f64>::describe(),
        Shape::<u8>::describe(),
        Unit::describe(),
        Pair::<String>::describe(),
    ] {
        println!("{text}\n");
    }
}
