//! Implementations written token for token as the derives write them, so
//! that every `::quarvel::` path and call shape generated code relies on is
//! compiled and run here against real attributes. The macros below are the
//! pieces the derives repeat per field and per attribute.

// Generated code borrows a formatted location; clippy does not look inside
// derive output, but it does here.
#![allow(clippy::needless_borrows_for_generic_args)]

mod common;

use common::parse;
use quarvel::{FromAttributes, FromDeriveInput, FromMeta};

/// The match-arm body of a field read once: converted on its first
/// occurrence, a duplicate afterwards.
macro_rules! read_once {
    ($errors:ident, $inner:ident, $field:ident, $name:literal) => {
        if !$field.0 {
            $field = (
                true,
                $errors.handle(
                    ::quarvel::export::identity::<fn(&::syn::Meta) -> ::quarvel::Result<_>>(
                        ::quarvel::FromMeta::from_meta,
                    )($inner)
                    .map_err(|e| e.with_span(&$inner).at($name)),
                ),
            );
        } else {
            $errors.push(::quarvel::Error::duplicate_field($name).with_span(&$inner));
        }
    };
}

/// The reading loop over meta items: the field arms, what an unknown name
/// does, and literals reported.
macro_rules! core_loop {
    ($errors:ident, $items:expr, $inner:ident, { $($arms:tt)* }, $other:ident => $unknown:block) => {
        for __item in $items {
            match *__item {
                ::quarvel::export::NestedMeta::Meta(ref $inner) => {
                    let __name = ::quarvel::util::path_to_string($inner.path());
                    match __name.as_str() {
                        $($arms)*
                        $other => $unknown
                    }
                }
                ::quarvel::export::NestedMeta::Lit(ref __lit) => {
                    $errors.push(::quarvel::Error::unsupported_format("literal").with_span(__lit));
                }
            }
        }
    };
}

/// After the loop: a field never given takes its type's value for absence,
/// or is missing.
macro_rules! check_missing {
    ($errors:ident, $field:ident: $ty:ty, $name:literal) => {
        if !$field.0 {
            match <$ty as ::quarvel::FromMeta>::from_none() {
                ::quarvel::export::Some(__type_fallback) => {
                    $field.1 = ::quarvel::export::Some(__type_fallback);
                }
                ::quarvel::export::None => $errors.push(::quarvel::Error::missing_field($name)),
            }
        }
    };
}

/// The walk over a node's attributes: those named `$name` are read as meta
/// lists and fed to `$core_loop`; `$forward` are the remaining arms.
macro_rules! read_attributes {
    ($errors:ident, $attrs:expr, $attr:ident, $name:literal => |$items:ident| $core_loop:block, $($forward:tt)*) => {
        use ::quarvel::ToTokens;
        for $attr in $attrs {
            match ::quarvel::export::ToString::to_string(&$attr.path().clone().into_token_stream()).as_str() {
                $name => match ::quarvel::util::parse_attribute_to_meta_list($attr) {
                    ::quarvel::export::Ok(__data) => {
                        match ::quarvel::export::NestedMeta::parse_meta_list(__data.tokens) {
                            ::quarvel::export::Ok(ref $items) => {
                                if $items.is_empty() {
                                    continue;
                                }
                                $core_loop
                            }
                            ::quarvel::export::Err(__err) => {
                                $errors.push(__err.into());
                            }
                        }
                    }
                    ::quarvel::export::Err(__err) => {
                        $errors.push(__err);
                    }
                },
                $($forward)*
            }
        }
    };
}

const UNCHECKED: &str = "Uninitialized fields without defaults were already checked";

/// `inner(a = 1)`.
#[derive(Debug, PartialEq)]
struct Inner {
    a: u8,
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromMeta for Inner {
    fn from_list(__items: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {
        let mut a: (bool, ::quarvel::export::Option<u8>) = (false, None);
        let mut __errors = ::quarvel::Error::accumulator();
        core_loop!(__errors, __items, __inner, {
            "a" => { read_once!(__errors, __inner, a, "a") }
        }, __other => {
            __errors.push(::quarvel::Error::unknown_field_with_alts(__other, &["a"]).with_span(__inner));
        });
        check_missing!(__errors, a: u8, "a");
        __errors.finish()?;
        ::quarvel::export::Ok(Self {
            a: a.1.expect(UNCHECKED),
        })
    }
}

/// `opts(verbose, name = "x", levels = 1, levels = 2, a = 3)`: a default, a
/// required text, a `multiple` field and a flattened one.
#[derive(Debug, PartialEq)]
struct Opts {
    verbose: bool,
    name: String,
    levels: Vec<u8>,
    rest: Inner,
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromMeta for Opts {
    fn from_list(__items: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {
        let mut verbose: (bool, ::quarvel::export::Option<bool>) = (false, None);
        let mut name: (bool, ::quarvel::export::Option<String>) = (false, None);
        let mut levels: Vec<u8> = ::quarvel::export::Default::default();
        let mut __seen_levels: usize = 0;
        let mut rest: (bool, ::quarvel::export::Option<Inner>) = (false, None);
        let mut __flatten: Vec<::quarvel::ast::NestedMeta> = vec![];
        let mut __errors = ::quarvel::Error::accumulator();
        core_loop!(__errors, __items, __inner, {
            "verbose" => { read_once!(__errors, __inner, verbose, "verbose") }
            "name" => { read_once!(__errors, __inner, name, "name") }
            "levels" => {
                let __len = __seen_levels;
                __seen_levels += 1;
                if let ::quarvel::export::Some(__val) = __errors.handle(
                    ::quarvel::export::identity::<fn(&::syn::Meta) -> ::quarvel::Result<_>>(
                        ::quarvel::FromMeta::from_meta,
                    )(__inner)
                    .map_err(|e| e.with_span(&__inner).at(&format!("{}[{}]", "levels", __len))),
                ) {
                    levels.push(__val)
                }
            }
        }, __other => {
            __flatten.push(::quarvel::ast::NestedMeta::Meta(__inner.clone()));
        });
        rest =
            (
                true,
                __errors.handle(::quarvel::FromMeta::from_list(&__flatten).map_err(|e| {
                    e.add_sibling_alts_for_unknown_field(&["verbose", "name", "levels"])
                })),
            );
        check_missing!(__errors, name: String, "name");
        check_missing!(__errors, rest: Inner, "rest");
        __errors.finish()?;
        ::quarvel::export::Ok(Self {
            verbose: if let Some(__val) = verbose.1 {
                __val
            } else {
                ::quarvel::export::Default::default()
            },
            name: name.1.expect(UNCHECKED),
            levels,
            rest: rest.1.expect(UNCHECKED),
        })
    }
}
fn messages(error: quarvel::Error) -> Vec<String> {
    error.flatten().into_iter().map(|e| e.to_string()).collect()
}

#[test]
fn struct_with_default_multiple_and_flatten() {
    let meta: syn::Meta = parse(r#"opts(name = "x", levels = 1, levels = 2, a = 3)"#);
    assert_eq!(
        Opts::from_meta(&meta).unwrap(),
        Opts {
            verbose: false,
            name: "x".into(),
            levels: vec![1, 2],
            rest: Inner { a: 3 },
        }
    );

    // Every problem at once: the loop's in item order, then the flattened
    // field's (with the outer names offered), then the missing fields.
    let meta: syn::Meta =
        parse(r#"opts(nmae = "x", levels = "no", "lit", levels = 300, a = 1, a = 2, verbose = 1)"#);
    assert_eq!(
        messages(Opts::from_meta(&meta).unwrap_err()),
        [
            "Unknown literal value `no` at levels[0]",
            "Unexpected meta-item format `literal`",
            "Number `300` is out of range for `u8` at levels[1]",
            "Unexpected type `int` at verbose",
            "Unknown field: `nmae`. Did you mean `name`?",
            "Duplicate field `a`",
            "Missing field `name`",
        ]
    );
}

/// `mode = "fast"`, `mode(level = 3)`, `mode(custom(a = 1))`, or `mode`.
#[derive(Debug, PartialEq)]
enum Mode {
    Fast,
    Level(u8),
    Custom { a: u8 },
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromMeta for Mode {
    fn from_list(__outer: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {
        match __outer.len() {
            0 => ::quarvel::export::Err(::quarvel::Error::too_few_items(1)),
            1 => {
                if let ::quarvel::export::NestedMeta::Meta(ref __nested) = __outer[0] {
                    match ::quarvel::util::path_to_string(__nested.path()).as_ref() {
                        "fast" => {
                            if let ::quarvel::export::syn::Meta::Path(_) = *__nested {
                                ::quarvel::export::Ok(Mode::Fast)
                            } else {
                                ::quarvel::export::Err(::quarvel::Error::unsupported_format(
                                    "non-path",
                                ))
                            }
                        }
                        "level" => ::quarvel::export::Ok(Mode::Level(
                            ::quarvel::FromMeta::from_meta(__nested).map_err(|e| e.at("level"))?,
                        )),
                        "custom" => {
                            if let ::quarvel::export::syn::Meta::List(ref __data) = *__nested {
                                let __items = ::quarvel::export::NestedMeta::parse_meta_list(
                                    __data.tokens.clone(),
                                )?;
                                let __items = &__items;
                                let mut __errors = ::quarvel::Error::accumulator();
                                let mut a: (bool, ::quarvel::export::Option<u8>) = (false, None);
                                core_loop!(__errors, __items, __inner, {
                                    "a" => { read_once!(__errors, __inner, a, "a") }
                                }, __other => {
                                    __errors.push(
                                        ::quarvel::Error::unknown_field_with_alts(__other, &["a"]).with_span(__inner),
                                    );
                                });
                                check_missing!(__errors, a: u8, "a");
                                __errors.finish().map_err(|e| e.at("custom"))?;
                                ::quarvel::export::Ok(Mode::Custom {
                                    a: a.1.expect(UNCHECKED),
                                })
                            } else {
                                ::quarvel::export::Err(::quarvel::Error::unsupported_format(
                                    "non-list",
                                ))
                            }
                        }
                        __other => ::quarvel::export::Err(
                            ::quarvel::Error::unknown_field_with_alts(
                                __other,
                                &["fast", "level", "custom"],
                            )
                            .with_span(__nested),
                        ),
                    }
                } else {
                    ::quarvel::export::Err(::quarvel::Error::unsupported_format("literal"))
                }
            }
            _ => ::quarvel::export::Err(::quarvel::Error::too_many_items(1)),
        }
    }

    fn from_string(lit: &str) -> ::quarvel::Result<Self> {
        match lit {
            "fast" => ::quarvel::export::Ok(Mode::Fast),
            "level" => match <u8 as ::quarvel::FromMeta>::from_none() {
                ::quarvel::export::Some(__value) => ::quarvel::export::Ok(Mode::Level(__value)),
                ::quarvel::export::None => {
                    ::quarvel::export::Err(::quarvel::Error::unsupported_format("literal"))
                }
            },
            "custom" => ::quarvel::export::Err(::quarvel::Error::unsupported_format("literal")),
            __other => ::quarvel::export::Err(::quarvel::Error::unknown_value(__other)),
        }
    }

    fn from_word() -> ::quarvel::Result<Self> {
        ::quarvel::export::identity::<fn() -> ::quarvel::Result<Self>>(|| {
            ::quarvel::export::Ok(Self::Fast)
        })()
    }
}

#[test]
fn enum_in_each_written_form() {
    let read = |s: &str| Mode::from_meta(&parse::<syn::Meta>(s)).map_err(messages);
    assert_eq!(read(r#"mode = "fast""#), Ok(Mode::Fast));
    assert_eq!(read("mode"), Ok(Mode::Fast));
    assert_eq!(read("mode(fast)"), Ok(Mode::Fast));
    assert_eq!(read("mode(level = 3)"), Ok(Mode::Level(3)));
    assert_eq!(read("mode(custom(a = 1))"), Ok(Mode::Custom { a: 1 }));
    for (source, expected) in [
        ("mode()", vec!["Too few items: Expected at least 1"]),
        (
            "mode(fast, fast)",
            vec!["Too many items: Expected no more than 1"],
        ),
        (
            r#"mode("fast")"#,
            vec!["Unexpected meta-item format `literal`"],
        ),
        (
            "mode(fast = 1)",
            vec!["Unexpected meta-item format `non-path`"],
        ),
        (
            "mode(custom)",
            vec!["Unexpected meta-item format `non-list`"],
        ),
        (r#"mode = "slow""#, vec!["Unknown literal value `slow`"]),
        (
            "mode(fsat)",
            vec!["Unknown field: `fsat`. Did you mean `fast`?"],
        ),
        (
            r#"mode = "custom""#,
            vec!["Unexpected meta-item format `literal`"],
        ),
        (
            "mode(level = \"x\")",
            vec!["Unknown literal value `x` at level"],
        ),
        (
            r#"mode(custom(b = 1, "x"))"#,
            vec![
                "Unknown field: `b` at custom",
                "Unexpected meta-item format `literal` at custom",
                "Missing field `a` at custom",
            ],
        ),
    ] {
        assert_eq!(
            read(source),
            Err(expected.iter().map(ToString::to_string).collect()),
            "`{}`",
            source
        );
    }
}

/// The options of a derive: `#[my_attr(level = 3)]` on a struct with named
/// fields or an enum of unit variants, with the `doc` attributes forwarded.
#[derive(Debug)]
struct Receiver {
    ident: syn::Ident,
    generics: syn::Generics,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    data: quarvel::ast::Data<syn::Variant, syn::Field>,
    level: u8,
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromDeriveInput for Receiver {
    fn from_derive_input(__di: &::quarvel::export::syn::DeriveInput) -> ::quarvel::Result<Self> {
        let mut __errors = ::quarvel::Error::accumulator();
        let mut level: (bool, ::quarvel::export::Option<u8>) = (false, None);
        let mut __fwd_attrs: ::quarvel::export::Vec<::quarvel::export::syn::Attribute> = vec![];
        let mut attrs: ::quarvel::export::Option<_> = None;
        read_attributes!(__errors, &__di.attrs, __attr, "my_attr" => |__items| {
            core_loop!(__errors, __items, __inner, {
                "level" => { read_once!(__errors, __inner, level, "level") }
            }, __other => {
                __errors.push(::quarvel::Error::unknown_field_with_alts(__other, &["level"]).with_span(__inner));
            });
        },
            "doc" => __fwd_attrs.push(__attr.clone()),
            _ => continue,
        );
        attrs = ::quarvel::export::Some(__fwd_attrs);
        #[allow(unused_variables)]
        fn __validate_body(__body: &::quarvel::export::syn::Data) -> ::quarvel::Result<()> {
            {
                let struct_check =
                    ::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Named]);
                let enum_check = ::quarvel::util::ShapeSet::new(vec![::quarvel::util::Shape::Unit]);
                match *__body {
                    ::quarvel::export::syn::Data::Enum(ref data) => {
                        if enum_check.is_empty() {
                            return ::quarvel::export::Err(
                                ::quarvel::Error::unsupported_shape_with_expected(
                                    "enum",
                                    &format!("struct with {}", struct_check),
                                ),
                            );
                        }
                        let mut variant_errors = ::quarvel::Error::accumulator();
                        for variant in &data.variants {
                            variant_errors.handle(enum_check.check(variant));
                        }
                        variant_errors.finish()
                    }
                    ::quarvel::export::syn::Data::Struct(ref struct_data) => {
                        if struct_check.is_empty() {
                            return ::quarvel::export::Err(
                                ::quarvel::Error::unsupported_shape_with_expected(
                                    "struct",
                                    &format!("enum with {}", enum_check),
                                ),
                            );
                        }
                        struct_check.check(struct_data)
                    }
                    ::quarvel::export::syn::Data::Union(_) => {
                        ::quarvel::export::Err(::quarvel::Error::custom("Unions are not supported"))
                    }
                }
            }
        }
        __errors.handle(__validate_body(&__di.data));
        check_missing!(__errors, level: u8, "level");
        __errors.finish()?;
        ::quarvel::export::Ok(Receiver {
            ident: __di.ident.clone(),
            generics: ::quarvel::FromGenerics::from_generics(&__di.generics)?,
            vis: __di.vis.clone(),
            attrs: attrs.expect("Errors were already checked"),
            data: ::quarvel::ast::Data::try_from(&__di.data)?,
            level: level
                .1
                .expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

#[test]
fn derive_input_with_attributes_forwarding_and_shape_check() {
    let input: syn::DeriveInput = parse(
        "/// Docs.\n#[my_attr()]\n#[my_attr]\n#[other(x)]\n#[my_attr(level = 3)]\npub struct S<T> { a: T }",
    );
    let read = Receiver::from_derive_input(&input).unwrap();
    assert_eq!(
        (read.ident.to_string(), read.level, read.attrs.len()),
        ("S".into(), 3, 1)
    );
    assert_eq!(read.generics.params.len(), 1);
    assert!(matches!(read.vis, syn::Visibility::Public(_)));
    assert_eq!(read.data.take_struct().map(|f| f.len()), Some(1));

    let read = |s: &str| Receiver::from_derive_input(&parse(s)).map_err(messages);
    for (source, expected) in [
        (
            "#[my_attr(level = 1, level = 2)] #[my_attr(a b)] #[my_attr = 1] struct S(u8);",
            vec![
                "Duplicate field `level`",
                "expected `,`",
                "Unexpected meta-item format `name-value`. Expected a list: `#[my_attr(...)]`",
                "Unsupported shape `one unnamed field`. Expected named fields.",
            ],
        ),
        (
            "#[my_attr(levle = 1)] enum E { A, B(u8), C { x: u8 } }",
            vec![
                "Unknown field: `levle`. Did you mean `level`?",
                "Unsupported shape `one unnamed field`. Expected no fields.",
                "Unsupported shape `named fields`. Expected no fields.",
                "Missing field `level`",
            ],
        ),
        (
            "#[my_attr(level = 1)] union U { a: u8 }",
            vec!["Unions are not supported"],
        ),
    ] {
        assert_eq!(read(source).unwrap_err(), expected, "{}", source);
    }
}

/// Per-variant options: `#[opt(weight = 2)]`, only on unit or newtype
/// variants.
#[derive(Debug)]
struct VariantOpts {
    ident: syn::Ident,
    fields: quarvel::ast::Fields<syn::Type>,
    weight: Option<u8>,
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromVariant for VariantOpts {
    fn from_variant(__variant: &::quarvel::export::syn::Variant) -> ::quarvel::Result<Self> {
        let mut __errors = ::quarvel::Error::accumulator();
        let mut weight: (bool, ::quarvel::export::Option<Option<u8>>) = (false, None);
        read_attributes!(__errors, &__variant.attrs, __attr, "opt" => |__items| {
            core_loop!(__errors, __items, __inner, {
                "weight" => { read_once!(__errors, __inner, weight, "weight") }
            }, __other => {
                __errors.push(::quarvel::Error::unknown_field_with_alts(__other, &["weight"]).with_span(__inner));
            });
        },
            _ => continue,
        );
        __errors.handle(
            ::quarvel::util::ShapeSet::new(vec![
                ::quarvel::util::Shape::Newtype,
                ::quarvel::util::Shape::Unit,
            ])
            .check(&__variant.fields),
        );
        check_missing!(__errors, weight: Option<u8>, "weight");
        __errors.finish()?;
        ::quarvel::export::Ok(Self {
            ident: __variant.ident.clone(),
            fields: ::quarvel::ast::Fields::try_from(&__variant.fields)?,
            weight: weight
                .1
                .expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

#[test]
fn variants_through_the_body_container() {
    let input: syn::DeriveInput = parse("enum E { A, #[opt(weight = 2)] B(String) }");
    let data = quarvel::ast::Data::<VariantOpts, ()>::try_from(&input.data).unwrap();
    let variants = data.take_enum().unwrap();
    let summary: Vec<_> = variants
        .iter()
        .map(|v| (v.ident.to_string(), v.fields.len(), v.weight))
        .collect();
    assert_eq!(summary, [("A".into(), 0, None), ("B".into(), 1, Some(2))]);

    let input: syn::DeriveInput = parse(r#"enum E { #[opt(weight = "x")] A, B(u8, u8), C }"#);
    let error = quarvel::ast::Data::<VariantOpts, ()>::try_from(&input.data).unwrap_err();
    assert_eq!(
        messages(error),
        [
            "Unknown literal value `x` at weight",
            "Unsupported shape `unnamed fields`. Expected one unnamed field or no fields."
        ]
    );
}

/// Options read from a bare list of attributes, `#[opt(level = 3)]`.
#[derive(Debug, PartialEq)]
struct AttrOpts {
    level: Option<u8>,
}

#[automatically_derived]
#[allow(clippy::manual_unwrap_or_default)]
impl ::quarvel::FromAttributes for AttrOpts {
    fn from_attributes(__di: &[::quarvel::export::syn::Attribute]) -> ::quarvel::Result<Self> {
        let mut __errors = ::quarvel::Error::accumulator();
        let mut level: (bool, ::quarvel::export::Option<Option<u8>>) = (false, None);
        read_attributes!(__errors, __di, __attr, "opt" => |__items| {
            core_loop!(__errors, __items, __inner, {
                "level" => { read_once!(__errors, __inner, level, "level") }
            }, __other => {
                __errors.push(::quarvel::Error::unknown_field_with_alts(__other, &["level"]).with_span(__inner));
            });
        },
            _ => continue,
        );
        check_missing!(__errors, level: Option<u8>, "level");
        __errors.finish()?;
        ::quarvel::export::Ok(AttrOpts {
            level: level
                .1
                .expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

#[test]
fn attributes_alone() {
    let item: syn::ItemFn = parse("#[inline] #[opt(level = 3)] fn f() {}");
    assert_eq!(
        AttrOpts::from_attributes(&item.attrs).unwrap(),
        AttrOpts { level: Some(3) }
    );
    let item: syn::ItemFn = parse("fn f() {}");
    assert_eq!(
        AttrOpts::from_attributes(&item.attrs).unwrap(),
        AttrOpts { level: None }
    );
    // A failure renders as compile errors through the function path.
    let item: syn::ItemFn = parse("#[opt = 1] fn f() {}");
    let tokens = AttrOpts::from_attributes(&item.attrs).map(|_| proc_macro2::TokenStream::new());
    assert!(tokens
        .unwrap_or_else(quarvel::Error::write_errors)
        .to_string()
        .contains("compile_error"));
}
