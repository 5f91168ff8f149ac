//! A macro crate's macros (`quarvel_test_macros`) used as their users use
//! them: the options they accept, read from real attributes, and, compiled
//! by trybuild, the mistakes they report and where.

use quarvel_test_macros::{requires, Builder, Names, Shadow, Shape, Stages};

const MIN_LEN: usize = 3;

// `min` from a constant's name in a string, extra parameters and conditions
// from strings.
#[requires(
    min = "MIN_LEN",
    ctx = "max: usize, even: bool",
    all = "value <= max, !even || value & 1 == 0"
)]
fn accepts(value: usize) -> bool {
    true
}

// A string holding an expression; a bare literal.
#[requires(min = "MIN_LEN * 2 + MIN_LEN")]
fn at_least_nine(value: usize) -> bool {
    true
}

#[requires(min = 2)]
fn at_least_two(value: u8) -> bool {
    true
}

#[test]
fn string_values_are_read_as_code() {
    assert!(!accepts(2, 10, false));
    assert!(accepts(3, 10, false));
    assert!(!accepts(11, 10, false));
    assert!(!accepts(5, 10, true));
    assert!(accepts(6, 10, true));
    assert!(!at_least_nine(8) && at_least_nine(9));
    assert!(!at_least_two(1) && at_least_two(2));
}

fn eight() -> u16 {
    8
}

/// Fields marked with the bare attribute, with options and without.
#[derive(Builder, Debug, PartialEq)]
#[builder]
#[builder(bound = "T: Clone")]
struct Config<T> {
    #[builder]
    name: String,
    #[builder(init = "eight() * 1000 + 80", rename = "port_number")]
    port: u16,
    #[builder]
    #[builder(skip)]
    secret: Vec<T>,
    tags: Vec<T>,
}

#[test]
fn a_bare_attribute_leaves_every_option_at_its_default() {
    let config = Config::<u8>::new()
        .with_name("api".to_owned())
        .with_tags(vec![1]);
    assert_eq!(
        config,
        Config {
            name: "api".to_owned(),
            port: 8080,
            secret: Vec::new(),
            tags: vec![1],
        }
    );
    assert_eq!(config.with_port_number(1).port, 1);
}

/// Variant options made by a hand-written `from_ident`.
#[derive(Names)]
#[allow(dead_code)]
enum Level {
    Low,
    #[names(name = "middle")]
    Mid(u8),
    High {
        at: u8,
    },
}

/// A body model built by hand.
#[derive(Shape)]
#[allow(dead_code)]
enum Message {
    Quit,
    Move { x: i32, y: i32 },
    Write(String),
}

#[derive(Shape)]
#[allow(dead_code)]
struct Point(i32, i32);

#[derive(Shape)]
struct Marker;

#[test]
fn bodies_built_with_the_ast_conversions() {
    let names: Vec<_> = [Level::Low, Level::Mid(1), Level::High { at: 2 }]
        .iter()
        .map(Level::name)
        .collect();
    assert_eq!(names, ["low", "middle", "high"]);
    assert_eq!(
        Message::SHAPE,
        [
            ("Quit", "unit", 0),
            ("Move", "struct", 2),
            ("Write", "tuple", 1)
        ]
    );
    assert_eq!(Point::SHAPE, [("Point", "tuple", 2)]);
    assert_eq!(Marker::SHAPE, [("Marker", "unit", 0)]);
}

/// Options read at every stage.
#[derive(Stages)]
#[stages(count = 2)]
#[allow(dead_code)]
struct Pipeline<T> {
    #[stages(level = 3)]
    first: T,
    second: T,
}

#[test]
fn every_stage_is_read() {
    assert_eq!(Pipeline::<u8>::STAGES, 5);
}

/// Not `Clone`: a shadow that keeps no field of this type needs no bound.
#[derive(Debug, PartialEq)]
struct Opaque;

/// The shadow declares `'a` and `T` only: a parameter it declared without
/// using would not compile.
#[derive(Shadow)]
#[allow(dead_code)]
struct Entry<'a, 'b, T, U, const N: usize> {
    name: &'a str,
    values: [Option<T>; N],
    #[shadow(skip)]
    other: U,
    #[shadow(skip)]
    note: &'b str,
}

#[derive(Shadow)]
struct Wrapper<T, U>(#[shadow(skip)] U, T);

#[derive(Shadow)]
struct Marked;

#[derive(Shadow)]
#[shadow(skip_all)]
#[allow(dead_code)]
struct Settings<T: Default> {
    #[shadow(keep)]
    level: u8,
    hidden: T,
}

#[derive(Shadow, Debug)]
#[allow(dead_code)]
enum Event<'a, T> {
    Start,
    Data(#[shadow(skip)] u64, &'a str),
    Item {
        value: T,
        #[shadow(skip)]
        count: usize,
    },
}

#[test]
fn shadows_declare_and_bound_the_parameters_their_fields_use() {
    let note = String::from("n");
    let entry = Entry {
        name: "e",
        values: [Some(1u8), None],
        other: Opaque,
        note: &note,
    };
    let shadow: EntryShadow<'_, u8, 2> = entry.shadow();
    assert_eq!((shadow.name, shadow.values), ("e", [Some(1), None]));
    assert_eq!(entry.other, Opaque);

    let WrapperShadow(kept) = Wrapper(Opaque, 'x').shadow();
    assert_eq!(kept, 'x');
    let MarkedShadow = Marked.shadow();
    let SettingsShadow { level } = Settings {
        level: 3,
        hidden: Opaque2,
    }
    .shadow();
    assert_eq!(level, 3);

    let events = [
        Event::Start,
        Event::Data(7, "d"),
        Event::Item {
            value: Opaque3(1),
            count: 2,
        },
    ];
    let shadows: Vec<String> = events
        .iter()
        .map(|event| match event.shadow() {
            EventShadow::Start => "start".to_owned(),
            EventShadow::Data(text) => format!("data {}", text),
            EventShadow::Item { value } => format!("item {}", value.0),
        })
        .collect();
    assert_eq!(shadows, ["start", "data d", "item 1"]);
    assert!(format!("{:?}", events[1]).starts_with("Data"));
}

#[derive(Default)]
struct Opaque2;

#[derive(Clone, Debug)]
struct Opaque3(u8);

/// The mistakes of the macros' users, each with its message and place.
#[test]
fn users_mistakes() {
    trybuild::TestCases::new().compile_fail("tests/macro_crate/*.rs");
}
