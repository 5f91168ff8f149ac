// Where rustc shows each error of a derive macro built on quarvel: one
// caret per error, at the first token of the node it concerns.
use spans_macro::Spans;

// At the unknown key alone, not the whole `nmae = "x"`.
#[derive(Spans)]
#[my(nmae = "x")]
struct Typo;

// At the item whose form is wrong: its first token.
#[derive(Spans)]
#[my(name(x))]
struct WrongForm;

// A nested list's own errors at their tokens; a missing field, which has no
// token, at the call site with its location.
#[derive(Spans)]
#[my(inner(path = "a", bogus = 1))]
struct Nested;

// The macro's own errors: at a node known as `T: Spanned`, at a span, at
// the call site.
#[derive(Spans)]
#[my(at_ident, at_call_site)]
struct Generic<T>(T);

// An author's long message, whole.
#[derive(Spans)]
#[my(long_message)]
struct Long;

fn main() {}
