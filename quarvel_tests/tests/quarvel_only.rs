//! A macro crate that names syn only through quarvel
//! (`quarvel_only_macro`): its derives and the code they generate build
//! without a syn of the macro crate's own, on either line.

use quarvel_only_macro::Describe;

#[derive(Describe)]
#[header(title = "Server")]
#[allow(dead_code)]
struct Server<T = u16, U = ()> {
    #[describe(label(text = "host name", upper))]
    host: String,
    port: T,
    #[describe(skip)]
    secret: U,
}

#[test]
fn derives_read_every_kind_of_input() {
    assert_eq!(
        Server::<u16, ()>::describe(),
        "Server\nhost: HOST NAME\nport: port\nT = u16\nU = ()"
    );
}
