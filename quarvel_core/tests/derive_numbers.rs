//! The bridge and the engine number the derives alike: the engine names
//! every number the bridge sends, and no other.

use quarvel_core::Derive;
use std::os::raw::c_char;

extern "C" {
    fn qv_derive_name(derive: u32, len: *mut usize) -> *const c_char;
}

/// The engine's name for derive number `number`, if it has one.
fn engine_name(number: u32) -> Option<String> {
    let mut len = 0;
    // SAFETY: the engine returns null or `len` bytes of static text.
    unsafe {
        let name = qv_derive_name(number, &mut len);
        (!name.is_null()).then(|| {
            String::from_utf8(std::slice::from_raw_parts(name.cast(), len).to_vec()).unwrap()
        })
    }
}

/// Every variant; the match stops compiling when one is added and not
/// listed here.
const ALL: [Derive; 7] = [
    Derive::FromMeta,
    Derive::FromMetaItem,
    Derive::FromAttributes,
    Derive::FromDeriveInput,
    Derive::FromField,
    Derive::FromTypeParam,
    Derive::FromVariant,
];

fn listed(derive: Derive) -> bool {
    match derive {
        Derive::FromMeta
        | Derive::FromMetaItem
        | Derive::FromAttributes
        | Derive::FromDeriveInput
        | Derive::FromField
        | Derive::FromTypeParam
        | Derive::FromVariant => ALL.contains(&derive),
    }
}

#[test]
fn engine_and_bridge_number_the_derives_alike() {
    for derive in ALL {
        assert!(listed(derive));
        assert_eq!(
            engine_name(derive as u32).as_deref(),
            Some(format!("{derive:?}").as_str()),
            "derive number {}",
            derive as u32
        );
    }
    assert_eq!(engine_name(0), None);
    assert_eq!(engine_name(ALL.len() as u32 + 1), None);
}
