// What the derive cannot read is reported where it is written: shapes with
// no one value to read, and helper attributes that are no list. The
// stand-in impl keeps the types' uses free of errors of their own.
use quarvel::FromMeta;

#[derive(FromMeta)]
struct Pair(u8, u8);

#[derive(FromMeta)]
struct Empty();

#[derive(FromMeta)]
enum Tuples {
    A(u8, u8),
    B(),
    #[quarvel(skip)]
    C(u8, u8),
}

#[derive(FromMeta)]
#[quarvel = "x"]
struct NotAList {
    a: u8,
}

#[derive(FromMeta)]
#[quarvel]
struct Bare {
    #[quarvel]
    a: u8,
    #[quarvel = 1]
    b: u8,
    #[quarvel("c", default)]
    c: u8,
}

#[derive(FromMeta)]
enum BareVariant {
    #[quarvel]
    A,
}

fn uses() {
    let meta: syn::Meta = syn::parse_quote!(x);
    let _ = Pair::from_meta(&meta);
    let _ = Tuples::from_meta(&meta);
    let _ = NotAList::from_meta(&meta);
    let _ = Bare::from_meta(&meta);
    let _ = BareVariant::from_meta(&meta);
}

fn main() {}
