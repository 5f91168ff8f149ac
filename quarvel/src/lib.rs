//! quarvel reads the options of a procedural macro out of the attributes it
//! receives. Describe the options as a struct or enum, derive one of the
//! traits, and the generated code reports every problem at its span.

pub use quarvel_macro::{
    FromAttributes, FromDeriveInput, FromField, FromMeta, FromMetaItem, FromTypeParam, FromVariant,
};
