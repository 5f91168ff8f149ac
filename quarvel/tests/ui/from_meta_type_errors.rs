// Type errors in the generated code land where the user can fix them: a
// field type without a conversion at the type, a `with` of the wrong
// signature at the `with` value, a default of the wrong type at the default.
use quarvel::FromMeta;

struct NotMeta;

fn wrong_signature(_: &str) -> quarvel::Result<u8> {
    Ok(0)
}

fn make_string() -> String {
    String::new()
}

#[derive(FromMeta)]
struct Options {
    plain: NotMeta,
    #[quarvel(with = wrong_signature)]
    converted: u8,
    #[quarvel(default = make_string)]
    counted: u8,
}

fn main() {}
