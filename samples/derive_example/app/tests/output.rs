//! The app prints what the macro made of each item: its output is compared
//! with `src/main.stdout`.

use std::process::Command;

#[test]
fn prints_what_the_macro_wrote() {
    let output = Command::new(env!("CARGO_BIN_EXE_app"))
        .output()
        .expect("the app runs");
    assert!(output.status.success(), "the app failed: {output:?}");
    let printed = String::from_utf8(output.stdout).expect("the app prints UTF-8");
    assert_eq!(printed, include_str!("../src/main.stdout"));
}
