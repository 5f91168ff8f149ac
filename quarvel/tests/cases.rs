//! The cases that the engine and this crate must agree on, read from the
//! shared files in testdata/cases.

mod common;

use common::{cases, marked, pointed, rows};
use quarvel::ast::NestedMeta;
use quarvel::Error;

#[test]
fn did_you_mean() {
    for row in cases("did_you_mean.tsv") {
        let candidates: Vec<&str> = row
            .get("candidates")
            .split('|')
            .filter(|c| !c.is_empty())
            .collect();
        let got = quarvel::error::did_you_mean(row.get("name"), &candidates);
        let expected = row.get("suggestion");
        assert_eq!(
            got.as_ref().map_or("", |(_, name)| name.as_str()),
            expected,
            "line {}: suggestion for `{}`",
            row.line,
            row.get("name")
        );
        if let (Some((score, _)), Some(text)) =
            (&got, row.try_get("score").filter(|s| !s.is_empty()))
        {
            // The score is written rounded; compare to the digits given.
            let digits = text.split('.').nth(1).map_or(0, str::len) as i32;
            let expected: f64 = text.parse().expect("a score");
            assert!(
                (score - expected).abs() <= 0.5 * 10f64.powi(-digits) + 1e-12,
                "line {}: score {} for `{}`, expected {}",
                row.line,
                score,
                row.get("name"),
                text
            );
        }
    }
}

#[test]
fn error_display() {
    for row in cases("error_display.tsv") {
        let error = ErrorParser::new(row.get("error")).error();
        assert_eq!(
            error.to_string(),
            row.get("display"),
            "line {}: {}",
            row.line,
            row.get("error")
        );
    }
}

#[test]
fn meta_list() {
    // The message, then `@` and the source text it points at.
    let shown_error =
        |e: &syn::Error| format!("error:{}@{}", e, marked(e.span()).unwrap_or_default());
    for row in cases("meta_list.tsv") {
        let tokens: proc_macro2::TokenStream = row.get("input").parse().expect("input lexes");
        let elements = NestedMeta::parse_meta_list_recovering(tokens.clone());
        let got = elements
            .iter()
            .map(|element| match element {
                Ok(item) => describe(item),
                Err(e) => shown_error(e),
            })
            .collect::<Vec<_>>()
            .join(" ; ");
        let context = format!("line {}: ({})", row.line, row.get("input"));
        assert_eq!(
            if got.is_empty() { "-" } else { &got },
            row.get("result"),
            "{context}"
        );
        // The whole list fails with every element's error, in order.
        let errors: Vec<String> = elements
            .iter()
            .filter_map(|element| element.as_ref().err().map(shown_error))
            .collect();
        match NestedMeta::parse_meta_list(tokens) {
            Ok(_) => assert!(errors.is_empty(), "{context}"),
            Err(e) => {
                let all: Vec<String> = e.into_iter().map(|e| shown_error(&e)).collect();
                assert_eq!(all, errors, "{context}");
            }
        }
    }
}

#[test]
fn expr_kind() {
    use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};
    for row in cases("expr_kind.tsv") {
        let source = row.get("expression");
        let value: TokenStream = match source.strip_prefix("invisible:") {
            Some(inner) => TokenTree::Group(Group::new(
                Delimiter::None,
                inner.parse().expect("expression lexes"),
            ))
            .into(),
            None => source.parse().expect("expression lexes"),
        };
        let meta: syn::Meta = syn::parse2(quote::quote!(x = #value))
            .unwrap_or_else(|e| panic!("line {}: `{}`: {}", row.line, source, e));
        let syn::Meta::NameValue(meta) = meta else {
            panic!("line {}: not a name-value item", row.line)
        };
        assert_eq!(
            Error::unexpected_expr_type(&meta.value).to_string(),
            format!("Unexpected type `{}`", row.get("name")),
            "line {}: `{}`",
            row.line,
            source
        );
    }
}

#[test]
fn path_to_string() {
    for row in cases("path_to_string.tsv") {
        let path: syn::Path = common::parse(row.get("path"));
        assert_eq!(
            quarvel::util::path_to_string(&path),
            row.get("text"),
            "line {}: `{}`",
            row.line,
            row.get("path")
        );
    }
}

#[test]
fn usage() {
    use quarvel::usage::{IdentSet, LifetimeSet, Options, Purpose, UsesLifetimes, UsesTypeParams};
    use std::panic::{catch_unwind, AssertUnwindSafe};

    // The used members sorted, `{T,U}`, or `abandon:MESSAGE` when the
    // analysis stops.
    fn used(analysis: &str, declared: &str, ty: &syn::Type, options: Options) -> String {
        let names = declared.split('|').filter(|n| !n.is_empty());
        let run = || -> Vec<String> {
            match analysis {
                "type_params" => {
                    let set: IdentSet = names.map(|n| syn::parse_str(n).unwrap()).collect();
                    let found = ty.uses_type_params(&options, &set);
                    found.iter().map(|i| i.to_string()).collect()
                }
                "lifetimes" => {
                    let set: LifetimeSet = names.map(|n| syn::parse_str(n).unwrap()).collect();
                    let found = ty.uses_lifetimes(&options, &set);
                    found.iter().map(|l| l.to_string()).collect()
                }
                other => panic!("unknown analysis `{}`", other),
            }
        };
        match catch_unwind(AssertUnwindSafe(run)) {
            Ok(mut found) => {
                found.sort();
                format!("{{{}}}", found.join(","))
            }
            Err(payload) => {
                let message = payload
                    .downcast_ref::<String>()
                    .cloned()
                    .unwrap_or_default();
                format!("abandon:{}", message)
            }
        }
    }

    for row in cases("usage.tsv") {
        let ty: syn::Type = common::parse(row.get("type"));
        for (column, purpose) in [
            ("bounds", Purpose::BoundImpl),
            ("declarations", Purpose::Declare),
        ] {
            let got = used(
                row.get("analysis"),
                row.get("declared"),
                &ty,
                purpose.into(),
            );
            let expected = row.get(column);
            // A stop's message starts with the text given.
            let agrees = match expected.strip_prefix("abandon:") {
                Some(prefix) => got.starts_with(&format!("abandon:{}", prefix)),
                None => got == expected,
            };
            assert!(
                agrees,
                "line {}: `{}` for {}: {}, expected {}",
                row.line,
                row.get("type"),
                column,
                got,
                expected
            );
        }
    }
}

fn describe(item: &NestedMeta) -> String {
    use quarvel::util::path_to_string;
    use syn::Meta;
    match item {
        // The kinds are named as unexpected-type errors name them.
        NestedMeta::Lit(lit) => {
            let text = Error::unexpected_lit_type(lit).to_string();
            format!(
                "lit:{}",
                text.trim_start_matches("Unexpected type `")
                    .trim_end_matches('`')
            )
        }
        NestedMeta::Meta(Meta::Path(p)) => format!("path:{}", path_to_string(p)),
        NestedMeta::Meta(Meta::List(l)) => format!("list:{}", path_to_string(&l.path)),
        NestedMeta::Meta(Meta::NameValue(nv)) => format!("name_value:{}", path_to_string(&nv.path)),
    }
}

/// Every value form of the conversions both sides have. `RenameRule` and
/// `DefaultExpression` belong to the derives' own options, not to this crate.
#[test]
fn conversions() {
    use quarvel::util::{Callable, Flag, PathList, SpannedValue};
    use quarvel::FromMeta;
    use quote::ToTokens;

    fn tokens<T: ToTokens>(node: &T) -> String {
        node.to_token_stream().to_string().replace(' ', "")
    }
    fn list<T>(items: impl IntoIterator<Item = T>, show: impl Fn(T) -> String) -> String {
        let shown: Vec<String> = items.into_iter().map(show).collect();
        if shown.is_empty() {
            "-".to_string()
        } else {
            shown.join(", ")
        }
    }
    fn paths(list_: &PathList) -> String {
        list(list_.to_strings(), |s| s)
    }
    fn at(span: proc_macro2::Span) -> String {
        marked(span).unwrap_or_default()
    }
    fn read<T: FromMeta>(meta: &syn::Meta, show: impl Fn(T) -> String) -> String {
        match T::from_meta(meta) {
            Ok(value) => format!("ok:{}", show(value)),
            Err(e) => format!("error:{}@{}", e, pointed(&e).unwrap_or_default()),
        }
    }

    let rows = cases("conversions.tsv");
    for row in rows {
        let source: proc_macro2::TokenStream = row.get("input").parse().expect("input lexes");
        let mut items = NestedMeta::parse_meta_list(source).expect("input parses");
        let Some(NestedMeta::Meta(meta)) = items.pop() else {
            panic!("line {}: not a meta item", row.line)
        };
        let meta = &meta;
        let got = match row.get("type") {
            "()" => read::<()>(meta, |_| "()".into()),
            "bool" => read::<bool>(meta, |v| v.to_string()),
            "String" => read::<String>(meta, |v| v),
            "Option<bool>" => read::<Option<bool>>(meta, |v| format!("{:?}", v)),
            "Path" => read::<syn::Path>(meta, |v| tokens(&v)),
            "WhereClause" => read::<syn::WhereClause>(meta, |v| list(v.predicates, |p| tokens(&p))),
            "Vec<WherePredicate>" => {
                read::<Vec<syn::WherePredicate>>(meta, |v| list(v, |p| tokens(&p)))
            }
            "Flag" => read::<Flag>(meta, |v| format!("present@{}", at(v.span()))),
            "SpannedValue<bool>" => {
                read::<SpannedValue<bool>>(meta, |v| format!("{}@{}", *v, at(v.span())))
            }
            "SpannedValue<PathList>" => {
                read::<SpannedValue<PathList>>(meta, |v| format!("{}@{}", paths(&v), at(v.span())))
            }
            "PathList" => read::<PathList>(meta, |v| paths(&v)),
            "Callable" => read::<Callable>(meta, |v| tokens(&v)),
            "RenameRule" | "DefaultExpression" => continue,
            other => panic!("line {}: unknown type `{}`", row.line, other),
        };
        assert_eq!(
            got,
            row.get("result"),
            "line {}: {} from `{}`",
            row.line,
            row.get("type"),
            row.get("input")
        );
    }
}

/// Reads the small constructor language of error_display.tsv, such as
/// `multiple(missing_field("a").at("f"), custom("B")).at("outer")`.
struct ErrorParser<'a> {
    text: &'a str,
    pos: usize,
}

enum Arg {
    Text(String),
    Number(usize),
    Error(Error),
}

impl<'a> ErrorParser<'a> {
    fn new(text: &'a str) -> Self {
        ErrorParser { text, pos: 0 }
    }

    fn rest(&self) -> &'a str {
        &self.text[self.pos..]
    }

    fn skip_spaces(&mut self) {
        self.pos += self.rest().len() - self.rest().trim_start().len();
    }

    fn eat(&mut self, token: &str) -> bool {
        self.skip_spaces();
        let found = self.rest().starts_with(token);
        if found {
            self.pos += token.len();
        }
        found
    }

    fn expect(&mut self, token: &str) {
        assert!(
            self.eat(token),
            "expected `{}` at `{}` in `{}`",
            token,
            self.rest(),
            self.text
        );
    }

    fn word(&mut self) -> &'a str {
        self.skip_spaces();
        let len = self
            .rest()
            .find(|c: char| !(c.is_alphanumeric() || c == '_'))
            .unwrap_or(self.rest().len());
        let word = &self.rest()[..len];
        self.pos += len;
        word
    }

    fn error(&mut self) -> Error {
        let name = self.word();
        self.expect("(");
        let mut args = Vec::new();
        while !self.eat(")") {
            if !args.is_empty() {
                self.expect(",");
            }
            args.push(self.arg());
        }
        let mut error = build(name, args, self.text);
        while self.eat(".at(") {
            let Arg::Text(location) = self.arg() else {
                panic!("`at` takes a text in `{}`", self.text)
            };
            self.expect(")");
            error = error.at(location);
        }
        error
    }

    fn arg(&mut self) -> Arg {
        self.skip_spaces();
        if self.eat("\"") {
            let end = self.rest().find('"').expect("closing quote");
            let text = self.rest()[..end].to_string();
            self.pos += end + 1;
            Arg::Text(text)
        } else if self.rest().starts_with(|c: char| c.is_ascii_digit()) {
            Arg::Number(self.word().parse().expect("a number"))
        } else {
            Arg::Error(self.error())
        }
    }
}

fn build(name: &str, args: Vec<Arg>, source: &str) -> Error {
    let mut texts = Vec::new();
    let mut numbers = Vec::new();
    let mut errors = Vec::new();
    for arg in args {
        match arg {
            Arg::Text(t) => texts.push(t),
            Arg::Number(n) => numbers.push(n),
            Arg::Error(e) => errors.push(e),
        }
    }
    let text = |i: usize| {
        texts
            .get(i)
            .map(String::as_str)
            .unwrap_or_else(|| panic!("argument {} of `{}`", i, source))
    };
    let alts = |i: usize| -> Vec<&str> { text(i).split('|').filter(|a| !a.is_empty()).collect() };
    match name {
        "custom" => Error::custom(text(0)),
        "duplicate_field" => Error::duplicate_field(text(0)),
        "missing_field" => Error::missing_field(text(0)),
        "unknown_field" => Error::unknown_field(text(0)),
        "unknown_field_with_alts" => Error::unknown_field_with_alts(text(0), &alts(1)),
        "unsupported_format" => Error::unsupported_format(text(0)),
        "unexpected_type" => Error::unexpected_type(text(0)),
        "unknown_value" => Error::unknown_value(text(0)),
        "too_few_items" => Error::too_few_items(numbers[0]),
        "too_many_items" => Error::too_many_items(numbers[0]),
        "unsupported_shape" => Error::unsupported_shape(text(0)),
        "unsupported_shape_with_expected" => {
            Error::unsupported_shape_with_expected(text(0), text(1))
        }
        "multiple" => Error::multiple(errors),
        other => panic!("unknown constructor `{}` in `{}`", other, source),
    }
}

/// A case file that lost a field, gained one or holds no case is refused
/// with its line, not read as other cases.
#[test]
fn case_files_are_refused_when_malformed() {
    let table: &[(&str, Result<usize, &str>)] = &[
        ("a\tb\n# note\n\nx\ty\n", Ok(1)),
        ("a\tb\nx\n", Err("2: expected 2 fields, found 1")),
        ("a\tb\nx\ty\tz\n", Err("2: expected 2 fields, found 3")),
        ("a\tb\n", Err(" no cases")),
        ("# only a note\n", Err(" no cases")),
        ("", Err(" no cases")),
    ];
    for (text, want) in table {
        let got = rows(text).map(|rows| rows.len());
        assert_eq!(got, want.map_err(str::to_owned), "{text:?}");
    }
}
