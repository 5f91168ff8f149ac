//! `#[table]`: an attribute macro that reads options from the struct it is
//! put on and from its fields, then emits the struct again, without the
//! `#[column(...)]` attributes that rustc would not know, beside an impl
//! that describes the table.
//!
//! ```ignore
//! #[table(name = "people", primary_key = "id")]
//! struct Person {
//!     id: u32,
//!     #[column(rename = "full_name")]
//!     name: String,
//!     #[column(skip)]
//!     cache: Vec<u8>,
//! }
//! ```

use proc_macro::TokenStream;
use quarvel::ast::{Data, NestedMeta};
use quarvel::{Error, Extract, FromDeriveInput, FromField, FromMeta};
use quote::quote;
use syn::{parse_macro_input, DeriveInput, Ident, Type};

/// The macro's arguments: `#[table(name = "people", primary_key = "id")]`.
#[derive(FromMeta)]
struct TableArgs {
    /// The table's name; the struct's in lower case when absent.
    #[quarvel(default)]
    name: Option<String>,
    /// An older name of the key, `key`, still works.
    #[quarvel(alias = "key")]
    primary_key: String,
}

/// The options of each field: `#[column(rename = "...")]`,
/// `#[column(skip)]`.
#[derive(FromField)]
#[quarvel(attributes(column))]
struct Column {
    ident: Option<Ident>,
    ty: Type,
    #[quarvel(default)]
    rename: Option<String>,
    #[quarvel(default)]
    skip: bool,
}

/// The struct the macro is put on, with its fields' options.
#[derive(FromDeriveInput)]
#[quarvel(attributes(column), supports(struct_named))]
struct TableItem {
    ident: Ident,
    data: Data<(), Column>,
}

#[proc_macro_attribute]
pub fn table(args: TokenStream, item: TokenStream) -> TokenStream {
    let mut item = parse_macro_input!(item as DeriveInput);
    // Both are read before either is reported, so that one build shows
    // every mistake; `extract` removes the `#[column]` attributes it read.
    let args = NestedMeta::parse_meta_list(args.into())
        .map_err(Error::from)
        .and_then(|items| TableArgs::from_list(&items));
    let table = TableItem::extract(&mut item);
    let (args, table) = match (args, table) {
        (Ok(args), Ok(table)) => (args, table),
        (args, table) => {
            let errors = [args.err(), table.err()].into_iter().flatten();
            return Error::multiple(errors.collect()).write_errors().into();
        }
    };
    let ident = &table.ident;
    let name = args
        .name
        .unwrap_or_else(|| ident.to_string().to_lowercase());
    let columns: Vec<(String, &Type)> = table
        .data
        .as_ref()
        .take_struct()
        .expect("named structs only")
        .fields
        .into_iter()
        .filter(|column| !column.skip)
        .map(|column| {
            let field = column.ident.as_ref().expect("named fields");
            let name = column.rename.clone().unwrap_or_else(|| field.to_string());
            (name, &column.ty)
        })
        .collect();
    let sql = columns
        .iter()
        .map(|(name, ty)| format!("{name} {}", quote!(#ty)))
        .collect::<Vec<_>>()
        .join(", ");
    let create = format!(
        "CREATE TABLE {name} ({sql}, PRIMARY KEY ({}))",
        args.primary_key
    );
    let names = columns.iter().map(|(name, _)| name);
    quote! {
        #item
        impl #ident {
            pub const COLUMNS: &'static [&'static str] = &[#(#names),*];
            pub const CREATE: &'static str = #create;
        }
    }
    .into()
}
