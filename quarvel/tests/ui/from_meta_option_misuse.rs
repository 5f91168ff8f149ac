// Misused options on the derive: each problem is reported at its place, all
// in one expansion.
use quarvel::FromMeta;

fn f(v: Container) -> Container {
    v
}

#[derive(FromMeta)]
#[quarvel(default, default, map = f, and_then = f, allow_unknwn_fields)]
struct Container {
    a: u8,
}

#[derive(FromMeta)]
struct Fields {
    #[quarvel(rename = "x", rename = "y")]
    a: u8,
    #[quarvel(defualt)]
    b: u8,
    #[quarvel(bogus = 1)]
    c: u8,
    #[quarvel(rename = 1)]
    d: u8,
    #[quarvel(flatten, multiple)]
    e: Vec<u8>,
}

#[derive(FromMeta)]
#[quarvel(rename_all = "SHOUTING")]
struct BadRule {
    a: u8,
}

#[derive(FromMeta)]
#[quarvel(from_word = "not_a_path", from_none = || None, from_none = || None)]
struct Callables {
    a: u8,
}

#[derive(FromMeta)]
#[quarvel(from_word = || Ok(Unit))]
struct Unit;

#[derive(FromMeta)]
#[quarvel(from_word = || Ok(Newtype(0)))]
struct Newtype(u8);

#[derive(FromMeta)]
#[quarvel(from_word = || Ok(Self::A))]
enum Words {
    #[quarvel(word)]
    A,
    #[quarvel(word = false)]
    B,
}

#[derive(FromMeta)]
enum WordWithFields {
    #[quarvel(word)]
    Level(u8),
    Off,
}

fn main() {}
