//! Uses `#[table]`: each struct is emitted again without its `#[column]`
//! attributes, so it compiles, and gains `COLUMNS` and `CREATE`.

use table_macro::table;

#[table(name = "people", primary_key = "id")]
#[derive(Debug, Default)]
struct Person {
    /// Every other attribute stays, this doc comment too.
    id: u32,
    #[column(rename = "full_name")]
    name: String,
    #[column(skip)]
    #[allow(dead_code)]
    cache: Vec<u8>,
}

#[table(key = "label")]
struct Tag {
    label: String,
}

fn main() {
    println!("{:?}", Person::COLUMNS);
    println!("{}", Person::CREATE);
    println!("{:?}", Tag::COLUMNS);
    println!("{}", Tag::CREATE);
    let person = Person {
        id: 7,
        name: "Ada".into(),
        ..Person::default()
    };
    let tag = Tag {
        label: "new".into(),
    };
    println!("{} {} {}", person.id, person.name, tag.label);
}
