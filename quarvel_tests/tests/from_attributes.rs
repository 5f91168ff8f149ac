//! `#[derive(FromAttributes)]` on real option types, read from attribute
//! lists parsed from source. The walk over a node's attributes is the same
//! in every outer derive, so its cases live here, where the input is the
//! list itself. Positions are `LINE:COLUMN` in the list's text; `-` is an
//! error without a span of its own.

use quarvel::FromAttributes;
use quarvel_tests::{attrs, located, text};
use syn::Attribute;

fn read<T: FromAttributes>(src: &str) -> quarvel::Result<T> {
    T::from_attributes(&attrs(src))
}

/// Two attribute names feed the same fields; everything else is forwarded.
#[derive(Debug, FromAttributes)]
#[quarvel(attributes(my, also), forward_attrs)]
struct Walk {
    attrs: Vec<Attribute>,
    #[quarvel(default)]
    level: u8,
    #[quarvel(multiple)]
    tag: Vec<String>,
}

/// What a read gives: the level, the tags, and the forwarded attributes as
/// text.
type Seen = (u8, Vec<String>, Vec<String>);

fn seen(w: Walk) -> Seen {
    (w.level, w.tag, w.attrs.iter().map(text).collect())
}

#[test]
fn the_walk_reads_listed_names_and_forwards_the_rest() {
    let s = |level, tags: &[&str], fwd: &[&str]| -> Result<Seen, Vec<String>> {
        Ok((
            level,
            tags.iter().map(|t| t.to_string()).collect(),
            fwd.iter().map(|t| t.to_string()).collect(),
        ))
    };
    let e = |v: &[&str]| -> Result<Seen, Vec<String>> {
        Err(v.iter().map(|t| t.to_string()).collect())
    };
    let cases = vec![
        ("", s(0, &[], &[])),
        // `multiple` collects across attributes of both names, in order; an
        // empty list, or the bare name, is skipped; a path that only ends in
        // `my` is not `my`.
        (
            "#[my(tag = \"a\")] #[doc = \"d\"] #[also(level = 2, tag = \"b\")] #[my()] #[also] #[x::my(tag = \"c\")] #[my(tag = \"e\")]",
            s(2, &["a", "b", "e"], &["# [doc = \"d\"]", "# [x :: my (tag = \"c\")]"]),
        ),
        // A key in two attributes is a duplicate at the second.
        (
            "#[my(level = 1)]\n#[also(level = 2)]",
            e(&["Duplicate field `level` @ 2:7"]),
        ),
        // A `name = value` attribute, or a list that does not parse, is
        // reported and the walk goes on to the next one.
        (
            "#[my]\n#[also = 1]\n#[my(tag = \"x\" \"y\")]\n#[my(lvel = 1, tag = 2)]",
            e(&[
                "Name-value arguments are not supported. Use #[also(...)] @ 2:2",
                "expected `,` @ 3:15",
                "Unknown field: `lvel`. Did you mean `level`? @ 4:5",
                "Unexpected type `int` at tag[0] @ 4:21",
            ]),
        ),
    ];
    for (src, want) in cases {
        assert_eq!(
            read::<Walk>(src).map(seen).map_err(located),
            want,
            "reading `{src}`"
        );
    }
}

/// Only `doc` and `my` are forwarded; `my` is read instead, since a parsed
/// attribute is never forwarded.
#[derive(Debug, FromAttributes)]
#[quarvel(attributes(my), forward_attrs(doc, my))]
struct OnlyDocs {
    attrs: Vec<Attribute>,
    #[quarvel(default)]
    level: u8,
}

/// A forwarded list converted by a `with` function.
#[derive(Debug, FromAttributes)]
#[quarvel(attributes(my), forward_attrs(allow, deny))]
struct Lints {
    #[quarvel(with = lint_names)]
    attrs: Vec<String>,
    #[quarvel(default)]
    level: u8,
}

fn lint_names(attrs: Vec<Attribute>) -> quarvel::Result<Vec<String>> {
    let mut names = Vec::new();
    for attr in &attrs {
        let list = quarvel::util::parse_attribute_to_meta_list(attr)?;
        names.push(format!("{}:{}", text(attr.path()), list.tokens));
    }
    Ok(names)
}

#[test]
fn forwarding_filters() {
    let o: OnlyDocs = read("#[doc = \"a\"] #[my(level = 1)] #[allow(x)] #[doc = \"b\"]").unwrap();
    assert_eq!(o.level, 1);
    assert_eq!(
        o.attrs.iter().map(text).collect::<Vec<_>>(),
        ["# [doc = \"a\"]", "# [doc = \"b\"]"]
    );

    let l: Lints = read("#[allow(a)] #[doc = \"x\"] #[my(level = 2)] #[deny(b)]").unwrap();
    assert_eq!(
        (l.attrs, l.level),
        (vec!["allow:a".to_owned(), "deny:b".to_owned()], 2)
    );
    // The conversion's error is reported with the walk's.
    assert_eq!(
        located(read::<Lints>("#[my(levl = 1)] #[allow = 1]").unwrap_err()),
        [
            "Unknown field: `levl`. Did you mean `level`? @ 1:5",
            "Name-value arguments are not supported. Use #[allow(...)] @ 1:18",
        ]
    );
}

#[derive(Debug, FromAttributes)]
#[quarvel(attributes(opt))]
struct Required {
    level: u8,
}

/// A newtype reads the whole list with its inner type and needs no
/// `attributes` of its own.
#[derive(Debug, FromAttributes)]
struct Wrapper(Required);

#[test]
fn missing_fields_and_newtypes() {
    assert_eq!(
        read::<Required>("#[other(level = 1)] #[opt(level = 3)]")
            .unwrap()
            .level,
        3
    );
    assert_eq!(
        located(read::<Required>("#[other(level = 1)]").unwrap_err()),
        ["Missing field `level` @ -"]
    );
    assert_eq!(read::<Wrapper>("#[opt(level = 4)]").unwrap().0.level, 4);
    assert_eq!(
        located(read::<Wrapper>("#[opt(level = 4, x)]").unwrap_err()),
        ["Unknown field: `x` @ 1:17"]
    );
}

/// A list of attributes has no identifier to give a field named `ident`, so
/// it is an option like any other.
#[derive(Debug, FromAttributes)]
#[quarvel(attributes(my))]
struct Identified {
    ident: syn::Ident,
}

#[test]
fn a_field_named_ident_is_an_option() {
    assert_eq!(
        read::<Identified>("#[my(ident = \"name\")]").unwrap().ident,
        "name"
    );
    assert_eq!(
        located(read::<Identified>("#[my()]").unwrap_err()),
        ["Missing field `ident` @ -"]
    );
}

/// A spanned record of a list: the derive's value, at the first attribute
/// (whichever it is), or at the call site when the list is empty.
#[test]
fn a_spanned_record_is_at_the_first_attribute() {
    use quarvel::util::SpannedValue;
    let read_at = |src: &str| {
        let record = read::<SpannedValue<Walk>>(src).map(|r| {
            let start = r.span().start();
            (r.level, format!("{}:{}", start.line, start.column))
        });
        record.map_err(located)
    };
    assert_eq!(
        read_at("  #[doc = \"d\"]\n#[my(level = 2)]"),
        Ok((2, "1:2".to_owned()))
    );
    assert_eq!(
        read_at("#[my(level = x)]"),
        Err(vec!["Unexpected type `path` at level @ 1:13".to_owned()])
    );
    let empty = read::<SpannedValue<Walk>>("").unwrap();
    assert_eq!(
        format!("{:?}", empty.span()),
        format!("{:?}", proc_macro2::Span::call_site())
    );
}
