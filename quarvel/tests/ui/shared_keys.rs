// Two fields, or two variants, answering to one key: the later one could
// never be set, and is reported at its `rename` or its name.
use quarvel::{FromField, FromMeta};

#[derive(FromMeta)]
struct Renamed {
    #[quarvel(rename = "x")]
    a: Option<u8>,
    x: Option<u16>,
}

#[derive(FromMeta)]
#[quarvel(rename_all = "SCREAMING_SNAKE_CASE")]
#[allow(non_snake_case)]
struct ByRule {
    level: u8,
    #[quarvel(rename = "LEVEL")]
    depth: u8,
    Level: u8,
}

#[derive(FromMeta)]
enum Mode {
    Fast,
    #[quarvel(rename = "fast")]
    Quick,
    Slow {
        steps: u8,
        #[quarvel(rename = "steps")]
        count: u8,
    },
}

// The magic field `ident` is filled from the input and answers to no key.
#[derive(FromField)]
#[quarvel(attributes(my))]
struct FieldOptions {
    ident: Option<syn::Ident>,
    #[quarvel(rename = "ident")]
    name: Option<String>,
    #[quarvel(rename = "ident")]
    title: Option<String>,
}

fn main() {}
