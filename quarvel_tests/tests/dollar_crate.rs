//! Options types written by a `macro_rules!` of another crate, which names
//! its own items through `$crate` (quarvel_tests::by_macro): the derives
//! read `$crate` like any path and give it back as it came, so that it
//! still names the macro's crate.

use quarvel::FromDeriveInput;
use quarvel_tests::by_macro::Marker;
use quarvel_tests::{leaves, read};

quarvel_tests::declare_options!();

#[test]
fn dollar_crate_paths_name_the_macros_crate() {
    let opts: Opts = read("o(count = 1, doubled = 4)").unwrap();
    assert_eq!(
        (opts.count, opts.level, opts.doubled, opts.marker),
        (1, 9, 8, Marker)
    );
    // `and_then` ran.
    let error = read::<Opts>("o(count = 0)").unwrap_err();
    assert_eq!(leaves(error), ["count must not be 0 @ 0"]);

    assert_eq!(read::<Preset>("o(b = 1)").unwrap(), Preset { a: 5, b: 1 });
    let bounded: Bounded<u8> = read("o(value = 3)").unwrap();
    assert_eq!((bounded.value, bounded.marker), (3, None));
    assert_eq!(
        read::<Mode>("o(slow(steps = 2))").unwrap(),
        Mode::Slow {
            steps: 2,
            marker: Marker
        }
    );
}

#[test]
fn dollar_crate_in_the_receivers_of_a_derive() {
    let input: syn::DeriveInput =
        syn::parse_str("struct S { #[my(weight = 2)] a: u8, b: u8 }").unwrap();
    let receiver = Receiver::from_derive_input(&input).unwrap();
    assert_eq!(
        (receiver.ident.to_string(), receiver.marker),
        ("S".to_owned(), Marker)
    );
    let fields = receiver.data.take_struct().unwrap().fields;
    let read: Vec<_> = fields
        .iter()
        .map(|f| (f.ident.as_ref().unwrap().to_string(), f.weight))
        .collect();
    assert_eq!(read, [("a".to_owned(), 2), ("b".to_owned(), 9)]);
}
