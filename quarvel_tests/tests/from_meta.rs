//! `#[derive(FromMeta)]` on real types, read from real attributes.
//! Columns in the expected errors count from 0 in the attribute text. An
//! error from inside a list without a span of its own (a missing field, a
//! post-transform's error) gets the whole item's span, column 0.

use quarvel::FromMeta;
use quarvel_tests::{check, leaves, read};

#[derive(Debug, PartialEq, FromMeta)]
struct Basic {
    #[quarvel(default)]
    verbose: bool,
    name: String,
    #[quarvel(rename = "n", default = "seven")]
    count: u8,
}

fn seven() -> u8 {
    7
}

fn basic(verbose: bool, name: &str, count: u8) -> Basic {
    Basic {
        verbose,
        name: name.to_owned(),
        count,
    }
}

#[test]
fn named_fields_defaults_and_renames() {
    check(vec![
        ("o(name = \"x\")", Ok(basic(false, "x", 7))),
        ("o(verbose, name = \"x\", n = 3)", Ok(basic(true, "x", 3))),
        (
            "o(n = 3, name = \"y\", verbose = false)",
            Ok(basic(false, "y", 3)),
        ),
        // A duplicate keeps the first value and is reported at the second.
        (
            "o(name = \"x\", name = \"y\")",
            Err(vec!["Duplicate field `name` @ 14"]),
        ),
        // The first occurrence is converted and counts as seen even when it
        // fails; the second is a duplicate and is not converted.
        (
            "o(name = 1, name = \"y\")",
            Err(vec![
                "Unexpected type `int` at name @ 9",
                "Duplicate field `name` @ 12",
            ]),
        ),
        ("o()", Err(vec!["Missing field `name` @ 0"])),
        // The renamed field is known only by its new name.
        (
            "o(name = \"x\", count = 1)",
            Err(vec!["Unknown field: `count` @ 14"]),
        ),
        (
            "o(name = \"x\", nme = 1)",
            Err(vec!["Unknown field: `nme`. Did you mean `name`? @ 14"]),
        ),
        (
            "o(name = \"x\", \"lit\")",
            Err(vec!["Unexpected meta-item format `literal` @ 14"]),
        ),
        // Every problem of one attribute comes out at once, in order.
        (
            "o(verbose = 3, \"lit\", bogus, n = true)",
            Err(vec![
                "Unexpected type `int` at verbose @ 12",
                "Unexpected meta-item format `literal` @ 15",
                "Unknown field: `bogus` @ 22",
                "Unexpected type `bool` at n @ 33",
                "Missing field `name` @ -",
            ]),
        ),
        ("o", Err(vec!["Unexpected meta-item format `word` @ 0"])),
        ("o = \"x\"", Err(vec!["Unexpected type `string` @ 4"])),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
#[quarvel(rename_all = "camelCase")]
struct Renamed {
    max_depth: u8,
    #[quarvel(rename = "Short")]
    long_name: u8,
}

#[test]
fn rename_all_and_rename() {
    check(vec![
        (
            "o(maxDepth = 1, Short = 2)",
            Ok(Renamed {
                max_depth: 1,
                long_name: 2,
            }),
        ),
        (
            "o(max_depth = 1, Short = 2)",
            Err(vec![
                "Unknown field: `max_depth`. Did you mean `maxDepth`? @ 2",
                "Missing field `maxDepth` @ -",
            ]),
        ),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
struct Raw {
    r#type: u8,
}

#[test]
fn raw_identifiers_name_the_same_key() {
    check(vec![
        ("o(type = 1)", Ok(Raw { r#type: 1 })),
        ("o(r#type = 2)", Ok(Raw { r#type: 2 })),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
struct Collect {
    #[quarvel(multiple)]
    p: Vec<String>,
    #[quarvel(multiple, default = "two_tags")]
    tag: Vec<String>,
    #[quarvel(skip)]
    hidden: u8,
}

fn two_tags() -> Vec<String> {
    vec!["a".into(), "b".into()]
}

fn strings(v: &[&str]) -> Vec<String> {
    v.iter().map(|s| s.to_string()).collect()
}

#[test]
fn multiple_and_skip() {
    let c = |p: &[&str], tag: &[&str]| Collect {
        p: strings(p),
        tag: strings(tag),
        hidden: 0,
    };
    check(vec![
        ("o()", Ok(c(&[], &["a", "b"]))),
        (
            "o(p = \"x\", tag = \"t\", p = \"y\")",
            Ok(c(&["x", "y"], &["t"])),
        ),
        // An item is located by its position among the field's items as
        // written, whether the items before it failed or not; another
        // field's items in between do not count.
        (
            "o(p = \"x\", p = 1, p = 2, p = \"y\")",
            Err(vec![
                "Unexpected type `int` at p[1] @ 15",
                "Unexpected type `int` at p[2] @ 22",
            ]),
        ),
        (
            "o(p = 1, tag = 2, p = 3, tag = \"t\", tag = 4)",
            Err(vec![
                "Unexpected type `int` at p[0] @ 6",
                "Unexpected type `int` at tag[0] @ 15",
                "Unexpected type `int` at p[1] @ 22",
                "Unexpected type `int` at tag[2] @ 42",
            ]),
        ),
        // A skipped field's name is unknown and not offered as an alternative.
        ("o(hidden = 1)", Err(vec!["Unknown field: `hidden` @ 2"])),
        (
            "o(tags = \"x\")",
            Err(vec!["Unknown field: `tags`. Did you mean `tag`? @ 2"]),
        ),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
struct Inner {
    depth: u8,
    #[quarvel(default)]
    wide: bool,
}

#[derive(Debug, PartialEq, FromMeta)]
struct Flat {
    name: String,
    #[quarvel(flatten)]
    rest: Inner,
}

#[derive(Debug, PartialEq, FromMeta)]
enum Flattened {
    V {
        a: u8,
        #[quarvel(flatten)]
        rest: Inner,
    },
}

#[derive(Debug, PartialEq, FromMeta)]
struct Nested {
    inner: Inner,
    #[quarvel(default)]
    list: Option<Inner>,
}

#[test]
fn flatten_and_nesting() {
    check(vec![
        (
            "o(depth = 2, name = \"x\", wide)",
            Ok(Flat {
                name: "x".into(),
                rest: Inner {
                    depth: 2,
                    wide: true,
                },
            }),
        ),
        // Unclaimed items go to the flattened field, whose unknown-field
        // suggestion also knows the outer struct's own fields.
        (
            "o(depth = 2, nam = \"x\")",
            Err(vec![
                "Unknown field: `nam`. Did you mean `name`? @ 13",
                "Missing field `name` @ -",
            ]),
        ),
        ("o(name = \"x\")", Err(vec!["Missing field `depth` @ 0"])),
    ]);
    // Inside a struct variant the unclaimed items reach the flattened field
    // too, instead of being dropped.
    check(vec![
        (
            "w(v(a = 1, depth = 2))",
            Ok(Flattened::V {
                a: 1,
                rest: Inner {
                    depth: 2,
                    wide: false,
                },
            }),
        ),
        (
            "w(v(a = 1, dept = 2))",
            Err(vec![
                "Unknown field: `dept`. Did you mean `depth`? at v @ 11",
                "Missing field `depth` at v @ -",
            ]),
        ),
    ]);
    check(vec![
        (
            "o(inner(depth = 1))",
            Ok(Nested {
                inner: Inner {
                    depth: 1,
                    wide: false,
                },
                list: None,
            }),
        ),
        // Locations nest outermost first.
        (
            "o(inner(depth = true))",
            Err(vec!["Unexpected type `bool` at inner/depth @ 16"]),
        ),
        (
            "o(inner())",
            Err(vec!["Missing field `depth` at inner @ 2"]),
        ),
    ]);
}

fn parse_hex(meta: &syn::Meta) -> quarvel::Result<u32> {
    let s = String::from_meta(meta)?;
    u32::from_str_radix(&s, 16).map_err(|_| quarvel::Error::unknown_value(&s).with_span(meta))
}

fn double(v: u32) -> u32 {
    v * 2
}

fn non_zero(v: u32) -> quarvel::Result<u32> {
    if v == 0 {
        Err(quarvel::Error::custom("must not be zero"))
    } else {
        Ok(v)
    }
}

#[derive(Debug, PartialEq, FromMeta)]
struct Conversions {
    #[quarvel(default, with = parse_hex)]
    hex: u32,
    // The closure's parameter type comes from the conversion's signature.
    #[quarvel(default, with = |m| String::from_meta(m).map(|s| s.len()))]
    len: usize,
    #[quarvel(default, map = double)]
    doubled: u32,
    #[quarvel(default, and_then = non_zero)]
    positive: u32,
    // A `map` from a value of another type than the field's.
    #[quarvel(default, map = char_count)]
    chars: usize,
}

fn char_count(text: String) -> usize {
    text.chars().count()
}

#[test]
fn with_map_and_then() {
    let v = |hex, len, doubled, positive| Conversions {
        hex,
        len,
        doubled,
        positive,
        chars: 0,
    };
    check(vec![
        (
            "o(hex = \"ff\", len = \"abc\", doubled = 4, positive = 1)",
            Ok(v(255, 3, 8, 1)),
        ),
        (
            "o(chars = \"héllo\")",
            Ok(Conversions {
                chars: 5,
                ..v(0, 0, 0, 0)
            }),
        ),
        (
            "o(hex = \"zz\")",
            Err(vec!["Unknown literal value `zz` at hex @ 2"]),
        ),
        // An error from `and_then` is located at the field like a conversion error.
        (
            "o(positive = 0)",
            Err(vec!["must not be zero at positive @ 2"]),
        ),
    ]);
}

fn build_defaults() -> Defaults {
    Defaults {
        a: 1,
        b: "b".into(),
    }
}

#[derive(Debug, PartialEq, FromMeta)]
#[quarvel(default = "build_defaults")]
struct Defaults {
    a: u8,
    b: String,
}

#[derive(Debug, PartialEq, Default, FromMeta)]
#[quarvel(default, allow_unknown_fields)]
struct Lenient {
    a: u8,
}

fn into_pair(v: Mapped) -> Mapped {
    Mapped { a: v.a + 100 }
}

#[derive(Debug, PartialEq, FromMeta)]
#[quarvel(map = into_pair)]
struct Mapped {
    a: u8,
}

#[test]
fn container_options() {
    check(vec![
        (
            "o()",
            Ok(Defaults {
                a: 1,
                b: "b".into(),
            }),
        ),
        (
            "o(b = \"x\")",
            Ok(Defaults {
                a: 1,
                b: "x".into(),
            }),
        ),
    ]);
    check(vec![
        (
            "o(a = 2, unknown = 3, \"lit\")",
            Err(vec!["Unexpected meta-item format `literal` @ 22"]),
        ),
        ("o(zz = 1)", Ok(Lenient { a: 0 })),
    ]);
    check(vec![("o(a = 3)", Ok(Mapped { a: 103 }))]);
}

#[derive(Debug, PartialEq, FromMeta)]
#[quarvel(and_then = "Self::validate")]
struct Validated {
    a: u8,
}

impl Validated {
    fn validate(self) -> quarvel::Result<Self> {
        if self.a > 9 {
            Err(quarvel::Error::custom("a is too big"))
        } else {
            Ok(self)
        }
    }
}

#[test]
fn container_and_then() {
    check(vec![
        ("o(a = 3)", Ok(Validated { a: 3 })),
        ("o(a = 30)", Err(vec!["a is too big @ 0"])),
    ]);
}

/// Not readable from a meta item: a parameter used only in skipped fields
/// needs no bound.
#[derive(Debug, PartialEq, Default)]
struct NotMeta;

#[derive(Debug, PartialEq, FromMeta)]
struct Generic<T, U: Default> {
    value: T,
    #[quarvel(multiple)]
    more: Vec<T>,
    #[quarvel(skip)]
    unused: U,
}

#[test]
fn generic_types_get_inferred_bounds() {
    check(vec![(
        "o(value = \"a\", more = \"b\")",
        Ok(Generic::<String, NotMeta> {
            value: "a".into(),
            more: vec!["b".into()],
            unused: NotMeta,
        }),
    )]);
    check(vec![(
        "o(value = 1)",
        Ok(Generic::<u8, NotMeta> {
            value: 1,
            more: vec![],
            unused: NotMeta,
        }),
    )]);
}

#[derive(Debug, PartialEq, FromMeta)]
enum Either<L, R: Default> {
    Left(L),
    #[quarvel(skip)]
    #[allow(dead_code)]
    Right(R),
}

/// A lifetime and a where clause pass through to the impl as written.
#[derive(Debug, PartialEq, FromMeta)]
struct Borrowing<'a, T>
where
    T: Clone,
{
    value: T,
    #[quarvel(skip)]
    marker: std::marker::PhantomData<&'a ()>,
}

/// Attributes on the parameters (quarvel's own helper among them) stay on
/// the struct: the impl declares its parameters without them, as a helper
/// attribute is known only on the item it was written on. (Rust 1.82 knows
/// a derive's helper on a type parameter only; the engine's tests cover
/// lifetimes and constants.)
#[derive(Debug, PartialEq, FromMeta)]
struct Annotated<'a, #[quarvel(skip)] T, const N: usize> {
    value: T,
    #[quarvel(skip)]
    marker: std::marker::PhantomData<&'a [u8; N]>,
}

#[test]
fn generic_enums_and_lifetimes() {
    check(vec![(
        "a(value = 1)",
        Ok(Annotated::<u8, 2> {
            value: 1,
            marker: std::marker::PhantomData,
        }),
    )]);
    check(vec![("e(left = 3)", Ok(Either::<u8, NotMeta>::Left(3)))]);
    check(vec![(
        "b(value = \"v\")",
        Ok(Borrowing::<String> {
            value: "v".into(),
            marker: std::marker::PhantomData,
        }),
    )]);
}

#[derive(Debug, PartialEq, FromMeta)]
struct Unit;

#[derive(Debug, PartialEq, FromMeta)]
struct Newtype(u8);

#[test]
fn unit_and_newtype_structs() {
    check(vec![
        ("u", Ok(Unit)),
        ("u = 1", Err(vec!["Unexpected type `int` @ 4"])),
        ("u()", Err(vec!["Unexpected meta-item format `list` @ 0"])),
    ]);
    check(vec![
        ("n = 5", Ok(Newtype(5))),
        ("n = \"x\"", Err(vec!["Unknown literal value `x` @ 4"])),
        // An error without a span of its own gets the whole item's.
        ("n", Err(vec!["Unexpected meta-item format `word` @ 0"])),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
enum Mode {
    Fast,
    #[quarvel(rename = "careful")]
    Slow,
    Level(u8),
    Maybe(Option<u8>),
    Custom {
        depth: u8,
        #[quarvel(default)]
        name: String,
    },
    // Never read, so never built.
    #[allow(dead_code)]
    #[quarvel(skip)]
    Hidden,
}

#[test]
fn enums_in_string_and_list_forms() {
    check(vec![
        ("mode = \"fast\"", Ok(Mode::Fast)),
        ("mode = \"careful\"", Ok(Mode::Slow)),
        ("mode(fast)", Ok(Mode::Fast)),
        ("mode(level = 3)", Ok(Mode::Level(3))),
        (
            "mode(custom(depth = 2))",
            Ok(Mode::Custom {
                depth: 2,
                name: String::new(),
            }),
        ),
        (
            "mode = \"Fast\"",
            Err(vec!["Unknown literal value `Fast` @ 7"]),
        ),
        (
            "mode = \"slow\"",
            Err(vec!["Unknown literal value `slow` @ 7"]),
        ),
        (
            "mode = \"hidden\"",
            Err(vec!["Unknown literal value `hidden` @ 7"]),
        ),
        (
            "mode = \"custom\"",
            Err(vec!["Unexpected meta-item format `literal` @ 7"]),
        ),
        (
            "mode = \"level\"",
            Err(vec!["Unexpected meta-item format `literal` @ 7"]),
        ),
        (
            "mode(fast, careful)",
            Err(vec!["Too many items: Expected no more than 1 @ 0"]),
        ),
        (
            "mode()",
            Err(vec!["Too few items: Expected at least 1 @ 0"]),
        ),
        (
            "mode(\"fast\")",
            Err(vec!["Unexpected meta-item format `literal` @ 0"]),
        ),
        (
            "mode(fast = 1)",
            Err(vec!["Unexpected meta-item format `non-path` @ 0"]),
        ),
        (
            "mode(custom = 1)",
            Err(vec!["Unexpected meta-item format `non-list` @ 0"]),
        ),
        (
            "mode(level = \"x\")",
            Err(vec!["Unknown literal value `x` at level @ 13"]),
        ),
        // A skipped variant is still offered as an alternative.
        (
            "mode(hiden)",
            Err(vec!["Unknown field: `hiden`. Did you mean `hidden`? @ 5"]),
        ),
        ("mode", Err(vec!["Unexpected meta-item format `word` @ 0"])),
        // Errors inside a struct variant come out together, under its name.
        (
            "mode(custom(depth = 1, \"x\", nmae = 2))",
            Err(vec![
                "Unexpected meta-item format `literal` at custom @ 23",
                "Unknown field: `nmae`. Did you mean `name`? at custom @ 28",
            ]),
        ),
        (
            "mode(custom())",
            Err(vec!["Missing field `depth` at custom @ 0"]),
        ),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
enum Toggle {
    #[quarvel(word)]
    On,
    Off,
}

#[derive(Debug, PartialEq, Default, FromMeta)]
#[quarvel(from_word = || ::quarvel::export::Ok(Self::default()), from_none = none_settings)]
struct Settings {
    #[quarvel(default)]
    level: u8,
}

fn none_settings() -> Option<Settings> {
    Some(Settings { level: 42 })
}

#[derive(Debug, PartialEq, FromMeta)]
struct Holder {
    settings: Settings,
    #[quarvel(default)]
    toggle: Option<Toggle>,
}

#[test]
fn words_and_absence() {
    check(vec![
        ("t", Ok(Toggle::On)),
        ("t = \"off\"", Ok(Toggle::Off)),
        ("t(off)", Ok(Toggle::Off)),
    ]);
    check(vec![
        ("s", Ok(Settings { level: 0 })),
        ("s(level = 3)", Ok(Settings { level: 3 })),
    ]);
    // `from_none` fills a field whose key is absent.
    check(vec![
        (
            "h()",
            Ok(Holder {
                settings: Settings { level: 42 },
                toggle: None,
            }),
        ),
        (
            "h(settings, toggle)",
            Ok(Holder {
                settings: Settings { level: 0 },
                toggle: Some(Toggle::On),
            }),
        ),
    ]);
}

#[derive(Debug, PartialEq, FromMeta)]
enum Empty {}

#[test]
fn an_enum_without_variants_knows_no_name() {
    let err = read::<Empty>("e(a)").map(|_| ()).unwrap_err();
    assert_eq!(leaves(err), vec!["Unknown field: `a` @ 2"]);
}

include!("fixtures/long_chains.rs");

#[test]
fn long_chains_are_no_nesting() {
    let chains = Chains::from_list(&[]).unwrap();
    assert_eq!(chains.len.len(), 1);
    assert!(chains.refs.is_none());
}
