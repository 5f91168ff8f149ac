//! Options types that a `macro_rules!` writes from the fragments its
//! caller gives it: a field type as `$t:ty`, a function as `$f:ident`,
//! `$f:path` or `$f:expr` (for `with`, `default`, `map`, `and_then`,
//! `from_word`, `from_none`), a bound as `$b:literal`. The fragments carry the
//! caller's spans, and the `path`, `expr` and `literal` ones arrive in
//! invisible groups; the generated code must compile and read as if the
//! struct had been written out by hand.

use quarvel::{FromDeriveInput, FromField, FromMeta};
use quarvel_tests::{leaves, parse_with, read};

fn halved(meta: &syn::Meta) -> quarvel::Result<u8> {
    Ok(u8::from_meta(meta)? / 2)
}

fn seven() -> u8 {
    7
}

fn plus_one(value: u8) -> u8 {
    value + 1
}

/// The options structs whose container `and_then` is `below_100`.
trait Valued {
    fn value(&self) -> u8;
}

fn below_100<T: Valued>(options: T) -> quarvel::Result<T> {
    if options.value() >= 100 {
        return Err(quarvel::Error::custom("must be below 100"));
    }
    Ok(options)
}

fn count(attrs: Vec<syn::Attribute>) -> quarvel::Result<usize> {
    Ok(attrs.len())
}

// Every field typed by the caller: required, defaulted, repeated, optional.
macro_rules! typed {
    ($name:ident, $t:ty) => {
        #[derive(Debug, PartialEq, FromMeta)]
        struct $name {
            required: $t,
            #[quarvel(default)]
            defaulted: $t,
            #[quarvel(multiple)]
            repeated: Vec<$t>,
            optional: Option<$t>,
        }
    };
}

typed!(Typed, u8);

// The functions of `with`, `default`, `map` and `and_then` given as
// identifiers, paths or expressions.
macro_rules! valued {
    ($name:ident) => {
        impl Valued for $name {
            fn value(&self) -> u8 {
                self.value
            }
        }
    };
}

macro_rules! by_ident {
    ($with:ident, $default:ident, $map:ident, $and_then:ident) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[quarvel(and_then = $and_then)]
        struct ByIdent {
            #[quarvel(with = $with, default = $default, map = $map)]
            value: u8,
        }
        valued!(ByIdent);
    };
}

macro_rules! by_path {
    ($with:path, $default:path, $map:path, $and_then:path) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[quarvel(and_then = $and_then)]
        struct ByPath {
            #[quarvel(with = $with, default = $default, map = $map)]
            value: u8,
        }
        valued!(ByPath);
    };
}

macro_rules! by_expr {
    ($with:expr, $default:expr, $map:expr, $and_then:expr) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[quarvel(and_then = $and_then)]
        struct ByExpr {
            #[quarvel(with = $with, default = $default, map = $map)]
            value: u8,
        }
        valued!(ByExpr);
    };
}

by_ident!(halved, seven, plus_one, below_100);
by_path!(self::halved, crate::seven, plus_one, below_100);
by_expr!(halved, seven, plus_one, below_100);

// A closure as an expression, and a bound given as a literal.
macro_rules! closure_and_bound {
    ($with:expr, $bound:literal) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[quarvel(bound = $bound)]
        struct Closure<T> {
            #[quarvel(with = $with)]
            value: u8,
            #[quarvel(skip)]
            marker: Option<T>,
        }
    };
}

closure_and_bound!(
    |meta: &syn::Meta| u8::from_meta(meta).map(|v| v * 3),
    "T: Clone"
);

// The word and absence handlers as expressions.
macro_rules! word_and_none {
    ($word:expr, $none:expr) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[quarvel(from_word = $word, from_none = $none)]
        struct Handled {
            value: u8,
        }
    };
}

word_and_none!(|| Ok(Handled { value: 1 }), || Some(Handled { value: 2 }));

// The outer derives, with a field type, a `with` for the forwarded
// attributes and the names of the attributes read and forwarded.
macro_rules! receivers {
    ($t:ty, $fwd:ident, $attr:path, $forwarded:path) => {
        #[derive(Debug, FromField)]
        #[quarvel(attributes($attr), forward_attrs($forwarded))]
        struct FieldOpts {
            ident: Option<syn::Ident>,
            weight: Option<$t>,
            #[quarvel(default)]
            level: $t,
            #[quarvel(with = $fwd)]
            attrs: usize,
        }

        #[derive(Debug, FromDeriveInput)]
        #[quarvel(attributes($attr))]
        struct Receiver {
            ident: syn::Ident,
            weight: Option<$t>,
            #[quarvel(default)]
            level: $t,
        }
    };
}

receivers!(u8, count, my, doc);

#[test]
fn field_types_given_by_the_caller() {
    assert_eq!(
        read::<Typed>("o(required = 1, repeated = 2, repeated = 3)").unwrap(),
        Typed {
            required: 1,
            defaulted: 0,
            repeated: vec![2, 3],
            optional: None
        }
    );
    assert_eq!(
        leaves(read::<Typed>("o(required = 300, optional = \"x\")").unwrap_err()),
        [
            "Number `300` is out of range for `u8` at required @ 13",
            "Unknown literal value `x` at optional @ 29",
        ]
    );
}

#[test]
fn functions_given_by_the_caller() {
    // `with` halves, `map` adds one, and `and_then` refuses 100 and more.
    assert_eq!(
        read::<ByIdent>("o(value = 10)").unwrap(),
        ByIdent { value: 6 }
    );
    assert_eq!(
        read::<ByPath>("o(value = 10)").unwrap(),
        ByPath { value: 6 }
    );
    assert_eq!(
        read::<ByExpr>("o(value = 10)").unwrap(),
        ByExpr { value: 6 }
    );
    // `default` when the key is absent; `map` runs on read values only.
    assert_eq!(read::<ByPath>("o()").unwrap(), ByPath { value: 7 });
    assert_eq!(
        leaves(read::<ByExpr>("o(value = 250)").unwrap_err()),
        ["must be below 100 @ 0"]
    );
    let closure: Closure<String> = read("o(value = 2)").unwrap();
    assert_eq!((closure.value, closure.marker), (6, None));
    assert_eq!(read::<Handled>("o").unwrap(), Handled { value: 1 });
    assert_eq!(Handled::from_none(), Some(Handled { value: 2 }));
}

#[test]
fn receivers_with_fields_typed_by_the_caller() {
    let field = FieldOpts::from_field(&parse_with(
        syn::Field::parse_named,
        "/// d\n#[my(weight = 2)] a: u8",
    ))
    .unwrap();
    assert_eq!(
        (
            field.ident.unwrap().to_string(),
            field.weight,
            field.level,
            field.attrs
        ),
        ("a".to_owned(), Some(2), 0, 1)
    );
    let input: syn::DeriveInput = syn::parse_str("#[my(level = 4)] struct S;").unwrap();
    let receiver = Receiver::from_derive_input(&input).unwrap();
    assert_eq!(
        (receiver.ident.to_string(), receiver.weight, receiver.level),
        ("S".to_owned(), None, 4)
    );
}
