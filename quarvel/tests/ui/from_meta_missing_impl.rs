// A field type without a conversion is reported once, at the type, however
// the type wraps the one that lacks it, in every derive.
use quarvel::{FromDeriveInput, FromMeta};

struct NotMeta;

#[derive(FromMeta)]
struct Options {
    wrapped: Option<NotMeta>,
    listed: Vec<NotMeta>,
    array: [u8; 4],
}

#[derive(FromDeriveInput)]
#[quarvel(attributes(my))]
struct Receiver {
    level: Option<NotMeta>,
}

fn main() {}
