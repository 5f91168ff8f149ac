// A mistake at every stage the derive reads: the container's options, its
// generics (a lifetime and a constant where only type parameters are
// allowed) and a field's options. All four are reported, in source order.
use quarvel_test_macros::Stages;

#[derive(Stages)]
#[stages(count = 300)]
struct Counted<'a, const N: usize> {
    #[stages(level = 300)]
    a: &'a [u8; N],
}

fn main() {}
