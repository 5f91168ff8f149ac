//! Derives quarvel's traits on option types, as a macro crate that depends
//! on the published crates does, and reads real syntax with them. The
//! engine is compiled from the package's own sources.

use quarvel::ast::Data;
use quarvel::{FromDeriveInput, FromField, FromMeta};

#[derive(Debug, PartialEq, FromMeta)]
struct TimedOptions {
    label: String,
    #[quarvel(default)]
    quiet: bool,
}

#[derive(FromField)]
#[quarvel(attributes(describe))]
struct FieldOptions {
    ident: Option<syn::Ident>,
    #[quarvel(default)]
    skip: bool,
}

#[derive(FromDeriveInput)]
#[quarvel(attributes(describe), supports(struct_named))]
struct DescribeOptions {
    ident: syn::Ident,
    data: Data<(), FieldOptions>,
    title: Option<String>,
}

fn main() {
    let meta: syn::Meta = syn::parse_str(r#"timed(label = "load", quiet)"#).expect("meta");
    let options = TimedOptions::from_meta(&meta).expect("options read");
    assert_eq!(
        options,
        TimedOptions {
            label: "load".to_owned(),
            quiet: true
        }
    );

    let meta: syn::Meta = syn::parse_str(r#"timed(lable = "load")"#).expect("meta");
    let errors: Vec<String> = TimedOptions::from_meta(&meta)
        .expect_err("a misspelt key")
        .flatten()
        .into_iter()
        .map(|e| e.to_string())
        .collect();
    assert_eq!(
        errors,
        [
            "Unknown field: `lable`. Did you mean `label`?",
            "Missing field `label`"
        ]
    );

    let input: syn::DeriveInput = syn::parse_str(
        r#"#[describe(title = "P")] struct Point { x: u8, #[describe(skip)] cache: u8 }"#,
    )
    .expect("derive input");
    let options = DescribeOptions::from_derive_input(&input).expect("options read");
    let fields = options.data.take_struct().expect("a struct").fields;
    let skipped: Vec<_> = fields
        .iter()
        .map(|f| (f.ident.as_ref().expect("named").to_string(), f.skip))
        .collect();
    assert_eq!(
        (options.ident.to_string(), options.title.as_deref()),
        ("Point".to_owned(), Some("P"))
    );
    assert_eq!(skipped, [("x".to_owned(), false), ("cache".to_owned(), true)]);
    println!("the packaged crates derive and read options");
}
