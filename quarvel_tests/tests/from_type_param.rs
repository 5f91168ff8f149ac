//! `#[derive(FromTypeParam)]` on real option types, read from type
//! parameters parsed from source. Positions are `LINE:COLUMN` in the
//! parameter's text; `-` is an error without a span of its own.

use quarvel::FromTypeParam;
use quarvel_tests::{located, parse, text};
use syn::{Attribute, Ident, Type, TypeParam, TypeParamBound};

fn read<T: FromTypeParam>(src: &str) -> quarvel::Result<T> {
    T::from_type_param(&parse::<TypeParam>(src))
}

/// Every magic field, declared out of the order the impl fills them in. The
/// container's `default` key and the magic field named `default` live side
/// by side.
#[derive(Debug, FromTypeParam)]
#[quarvel(attributes(my), forward_attrs, default)]
struct ParamOpts {
    attrs: Vec<Attribute>,
    default: Option<Type>,
    bounds: Vec<TypeParamBound>,
    ident: Ident,
    level: u8,
}

impl Default for ParamOpts {
    fn default() -> Self {
        ParamOpts {
            attrs: Vec::new(),
            default: None,
            bounds: Vec::new(),
            ident: Ident::new("T", proc_macro2::Span::call_site()),
            level: 0,
        }
    }
}

#[test]
fn magic_fields_of_a_type_parameter() {
    let p: ParamOpts = read("#[my(level = 2)] #[doc = \"d\"] T: Clone + Send = u8").unwrap();
    assert_eq!(p.ident, "T");
    assert_eq!(
        p.bounds.iter().map(text).collect::<Vec<_>>(),
        ["Clone", "Send"]
    );
    assert_eq!(text(&p.default), "u8");
    assert_eq!(
        p.attrs.iter().map(text).collect::<Vec<_>>(),
        ["# [doc = \"d\"]"]
    );
    assert_eq!(p.level, 2);

    // No bounds, no default, and `level` from the container's default.
    let p: ParamOpts = read("U").unwrap();
    assert!(p.bounds.is_empty());
    assert!(p.default.is_none());
    assert_eq!(p.level, 0);
}

#[test]
fn attribute_errors_of_a_type_parameter() {
    assert_eq!(
        located(read::<ParamOpts>("#[my(levl = 1)]\n#[my(level = 1, level = 2)]\nT").unwrap_err()),
        [
            "Unknown field: `levl`. Did you mean `level`? @ 1:5",
            "Duplicate field `level` @ 2:16",
        ]
    );
}

/// A post-transform runs on the filled value, once every other check has
/// passed.
#[derive(Debug, FromTypeParam)]
#[quarvel(attributes(my), and_then = Self::checked)]
struct Checked {
    ident: Ident,
    level: u8,
}

impl Checked {
    fn checked(self) -> quarvel::Result<Self> {
        if self.level > 3 {
            Err(quarvel::Error::custom(format!(
                "level of {} is above 3",
                self.ident
            )))
        } else {
            Ok(self)
        }
    }
}

#[test]
fn a_post_transform_checks_the_value() {
    assert_eq!(read::<Checked>("#[my(level = 3)] T").unwrap().level, 3);
    assert_eq!(
        located(read::<Checked>("#[my(level = 4)] T").unwrap_err()),
        ["level of T is above 3 @ -"]
    );
}

/// A spanned record of a parameter: the derive's value and errors, at the
/// parameter's first token.
#[test]
fn a_spanned_record_is_at_the_parameter() {
    use quarvel::util::SpannedValue;
    let p: SpannedValue<ParamOpts> = read("  #[my(level = 2)] T: Clone").unwrap();
    assert_eq!((p.level, p.ident.to_string()), (2, "T".to_owned()));
    assert_eq!(p.span().start().column, 2);
    let p: SpannedValue<ParamOpts> = read("U").unwrap();
    assert_eq!(p.span().start().column, 0);
    assert_eq!(
        located(read::<SpannedValue<ParamOpts>>("#[my(level = x)] T").unwrap_err()),
        ["Unexpected type `path` at level @ 1:13"]
    );
}
