// The code the FromMeta derive writes: each generator's text compared token
// by token with the Rust it must produce, the spans that carry the user's
// type errors, and the stops at generation time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/error.h"
#include "codegen/field_gen.h"
#include "codegen/from_meta_impl.h"
#include "codegen/trait_impl.h"
#include "codegen/variant_gen.h"
#include "options/from_meta_options.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "test_support/abandoned.h"
#include "test_support/generated_code.h"
#include "test_support/read_options.h"

namespace quarvel::codegen {
namespace {

using test_support::normal;

using Read = test_support::OptionsRead<options::FromMetaOptions>;

// The result keeps the source text and its tokens next to the options, which `span_text` needs to
// turn a span back into input text. It must outlive every generator built from it.
Read read(const std::string& source) { return test_support::read_options(source, &options::FromMetaOptions::make); }

// What a piece of the model writes for the derive input `source`.
enum class Stage {
  // The locals written before the reading loop. A plain field gets a pair: the flag says that its
  // name was seen and the option holds the value. This way a field that was given but failed to
  // convert is not reported as missing too.
  Declarations,
  // The field arms alone, without the loop and the `match` that surround them in a full impl.
  Arms,
  // The code after the loop: first the conversion of the items left to a flattened field, then the
  // presence checks. The conversion sets the flattened field's flag, so checking first would
  // always find that field absent.
  RequireFields,
  // The entries of the struct literal, which read the locals once errors have been ruled out.
  Initializers,
  // The declaration of `__default`, which inherited initializers refer to.
  Fallback,
  // The method call placed directly after the final `Ok(...)`, hence its leading dot.
  PostTransform,
  // The arms of `from_string`. This stage asks the model for its variants, so the input must be an
  // enum.
  UnitArms,
  // The arms of `from_list`, which inspect `__nested` to tell a bare word from a list. The input
  // must be an enum here as well.
  DataArms,
  // The complete impl with its header. Only this stage goes through `FromMetaImpl`, so only here
  // can the `from_word` and `from_none` overrides appear.
  Impl,
};

// Returns one of three texts: `options: ` with a summary when the input is refused, `abandoned: `
// with a message when generation stops, or else the printed tokens. One string comparison can
// therefore check any of these outcomes.
std::string write(const std::string& source, Stage piece) {
  Read r = read(source);
  // Guards the uses of `*r.options` below, and produces the text that the refused-shape cases
  // compare against.
  if (!r.options) return "options: " + r.summary();
  // Built from the shared options alone and borrowing from them, so `r` has to stay alive until
  // the pieces are written.
  const TraitImpl model = TraitImpl::from_core(r.options->base);
  TokenBuffer out;
  // The buffer is declared outside the lambda so that its tokens are still there afterwards. An
  // empty message means that generation ran to its end.
  const std::string abandoned = test_support::abandon_message([&] {
    switch (piece) {
      case Stage::Declarations: model.local_declarations(out); break;
      case Stage::Arms:
        // Every field is asked for its arm, including skipped and flattened ones. That is how the
        // table can show that those write nothing.
        for (const Field& f : model.data.fields()) as_match(f).to_tokens(out);
        break;
      case Stage::RequireFields: model.require_fields(out); break;
      case Stage::Initializers: model.initializers(out); break;
      case Stage::Fallback: model.fallback_decl(out); break;
      case Stage::PostTransform: model.post_transform_call(out); break;
      case Stage::UnitArms:
        // Skipped variants are passed in as well, so a missing arm in the output is the
        // generator's own decision and not a filter in this loop.
        for (const Variant& v : model.data.variants()) as_unit_match_arm(v).to_tokens(out);
        break;
      case Stage::DataArms:
        for (const Variant& v : model.data.variants()) as_data_match_arm(v).to_tokens(out);
        break;
      // Starts again from the options instead of using `model`, because the overrides are read
      // from outside the shared base.
      case Stage::Impl: FromMetaImpl::from_options(*r.options).to_tokens(out); break;
    }
  });
  // Tested before printing, since `out` may hold the tokens written up to the stop and would
  // otherwise look like a finished result.
  if (!abandoned.empty()) return "abandoned: " + abandoned;
  return syntax::print_tokens(out);
}

// One row of the table: `input` is the source of a derive input, `piece` selects what is written
// from it, and `name` labels a failure.
struct PieceCase {
  const char* name;
  const char* input;
  Stage piece;
  const char* expected;
};

// Each row is kept to the few fields or variants that show one rule. The expected Rust is passed
// through `normal`, so line breaks and spacing between these literals do not matter, but a
// changed, missing or reordered token does. In the row for initializers, `a` has no default of its
// own and falls back to `__default.a`, while `b` has one and calls `make()`.
const PieceCase kPieces[] = {
    {"declaration of a plain, a multiple and a flattened field",
     "struct S { a: u8, #[quarvel(multiple)] p: Vec<String>, #[quarvel(flatten)] rest: Inner }", Stage::Declarations,
     "let mut a: (bool, ::quarvel::export::Option<u8>) = (false, None);"
     "let mut p: Vec<String> = ::quarvel::export::Default::default(); let mut __seen_p: usize = 0;"
     "let mut rest: (bool, ::quarvel::export::Option<Inner>) = (false, None);"
     "let mut __flatten: Vec<::quarvel::ast::NestedMeta> = vec![];"},
    {"arms: renamed, multiple with its index, skipped and flattened have none",
     "struct S { #[quarvel(rename = \"x\")] a: u8, #[quarvel(multiple)] p: Vec<String>,"
     " #[quarvel(skip)] s: u8, #[quarvel(flatten)] rest: Inner }",
     Stage::Arms,
     "\"x\" => { if !a.0 { a = (true, __errors.handle("
     "::quarvel::export::identity::<fn(&::quarvel::export::syn::Meta) -> ::quarvel::Result<_>>(<u8 as "
     "::quarvel::FromMeta>::from_meta)(__inner)"
     ".map_err(|e| e.with_span(&__inner).at(\"x\")))); }"
     " else { __errors.push(::quarvel::Error::duplicate_field(\"x\").with_span(&__inner)); } }"
     "\"p\" => { let __len = __seen_p; __seen_p += 1; if let ::quarvel::export::Some(__val) = __errors.handle("
     "::quarvel::export::identity::<fn(&::quarvel::export::syn::Meta) -> "
     "::quarvel::Result<_>>(::quarvel::FromMeta::from_meta)(__inner)"
     ".map_err(|e| e.with_span(&__inner).at(&format!(\"{}[{}]\", \"p\", __len)))) { p.push(__val) } }"},
    {"arm of a field with aliases: every name in the pattern, a repeat named as written",
     "#[quarvel(rename_all = \"SCREAMING_SNAKE_CASE\")] struct S { #[quarvel(alias = \"old_a\", alias = \"b\")] a: u8 "
     "}",
     Stage::Arms,
     "\"A\" | \"old_a\" | \"b\" => { if !a.0 { a = (true, __errors.handle("
     "::quarvel::export::identity::<fn(&::quarvel::export::syn::Meta) -> "
     "::quarvel::Result<_>>(<u8 as ::quarvel::FromMeta>::from_meta)(__inner)"
     ".map_err(|e| e.with_span(&__inner).at(\"A\")))); }"
     " else { __errors.push(::quarvel::Error::duplicate_field(&__name).with_span(&__inner)); } }"},
    {"arm with `with` and `map`", "struct S { #[quarvel(with = parse, map = twice)] a: u8 }", Stage::Arms,
     "\"a\" => { if !a.0 { a = (true, __errors.handle("
     "::quarvel::export::identity::<fn(&::quarvel::export::syn::Meta) -> "
     "::quarvel::Result<_>>(parse)(__inner).map(twice)"
     ".map_err(|e| e.with_span(&__inner).at(\"a\")))); }"
     " else { __errors.push(::quarvel::Error::duplicate_field(\"a\").with_span(&__inner)); } }"},
    {"require_fields: the flatten initializer knows only `a`, then every presence check in order",
     "struct S { a: u8, #[quarvel(skip)] b: u8, #[quarvel(flatten)] rest: Inner }", Stage::RequireFields,
     "rest = (true, __errors.handle(::quarvel::FromMeta::from_list(&__flatten)"
     ".map_err(|e| e.add_sibling_alts_for_unknown_field(&[\"a\"]))));"
     "if !a.0 { match <u8 as ::quarvel::FromMeta>::from_none() {"
     " ::quarvel::export::Some(__type_fallback) => { a.1 = ::quarvel::export::Some(__type_fallback); }"
     " ::quarvel::export::None => { __errors.push(::quarvel::Error::missing_field(\"a\")) } } }"
     "if !rest.0 { match <Inner as ::quarvel::FromMeta>::from_none() {"
     " ::quarvel::export::Some(__type_fallback) => { rest.1 = ::quarvel::export::Some(__type_fallback); }"
     " ::quarvel::export::None => { __errors.push(::quarvel::Error::missing_field(\"rest\")) } } }"},
    {"a flattened field without siblings adds no names", "struct S { #[quarvel(flatten)] rest: Inner }",
     Stage::RequireFields,
     "rest = (true, __errors.handle(::quarvel::FromMeta::from_list(&__flatten)));"
     "if !rest.0 { match <Inner as ::quarvel::FromMeta>::from_none() {"
     " ::quarvel::export::Some(__type_fallback) => { rest.1 = ::quarvel::export::Some(__type_fallback); }"
     " ::quarvel::export::None => { __errors.push(::quarvel::Error::missing_field(\"rest\")) } } }"},
    {"initializers of the four kinds",
     "#[quarvel(default)] struct S { a: u8, #[quarvel(default = make)] b: u8, #[quarvel(multiple)] p: Vec<u8>,"
     " #[quarvel(multiple, default)] q: Vec<u8> }",
     Stage::Initializers,
     // `a` and `q` inherit the container's default.
     "a: if let Some(__val) = a.1 { __val } else { __default.a },"
     "b: if let Some(__val) = b.1 { __val } else { make() },"
     "p: if !p.is_empty() { p } else { __default.p },"
     "q: if !q.is_empty() { q } else { ::quarvel::export::Default::default() }"},
    {"initializers without defaults", "struct S { a: u8, #[quarvel(multiple)] p: Vec<u8> }", Stage::Initializers,
     "a: a.1.expect(\"Uninitialized fields without defaults were already checked\"), p: p"},
    {"no fields, no pieces", "struct S {}", Stage::Initializers, ""},
    {"container default", "#[quarvel(default = \"make\")] struct S { a: u8 }", Stage::Fallback,
     "let __default: Self = make();"},
    {"container and_then", "#[quarvel(and_then = Self::check)] struct S { a: u8 }", Stage::PostTransform,
     ".and_then(Self::check)"},
    {"unit arms: renamed, snake-case, newtype, struct, skipped",
     "enum E { #[quarvel(rename = \"lo\")] A, BigB, N(u8), S { x: u8 }, #[quarvel(skip)] H }", Stage::UnitArms,
     "\"lo\" => ::quarvel::export::Ok(E::A),"
     "\"big_b\" => ::quarvel::export::Ok(E::BigB),"
     "\"n\" => { match <u8 as ::quarvel::FromMeta>::from_none() {"
     " ::quarvel::export::Some(__value) => ::quarvel::export::Ok(E::N(__value)),"
     " ::quarvel::export::None => ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"literal\")), } }"
     "\"s\" => ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"literal\")),"},
    {"data arms: unit and newtype", "enum E { A, N(u8) }", Stage::DataArms,
     "\"a\" => { if let ::quarvel::export::syn::Meta::Path(_) = *__nested { ::quarvel::export::Ok(E::A) }"
     " else { ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"non-path\")) } },"
     "\"n\" => { ::quarvel::export::Ok(E::N(::quarvel::FromMeta::from_meta(__nested).map_err(|e| e.at(\"n\"))?)) }"},
    {"data arms of variants with aliases: the name first, the location the name",
     "enum E { #[quarvel(alias = \"Alpha\")] A, #[quarvel(alias = \"num\", alias = \"Num\")] N(u8) }", Stage::DataArms,
     "\"a\" | \"Alpha\" => { if let ::quarvel::export::syn::Meta::Path(_) = *__nested { ::quarvel::export::Ok(E::A) }"
     " else { ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"non-path\")) } },"
     "\"n\" | \"num\" | \"Num\" => { ::quarvel::export::Ok(E::N(::quarvel::FromMeta::from_meta(__nested)"
     ".map_err(|e| e.at(\"n\"))?)) }"},
    {"data arm of a struct variant whose fields are all skipped",
     "#[quarvel(allow_unknown_fields)] enum E { S { #[quarvel(skip)] x: u8 } }", Stage::DataArms,
     "\"s\" => { if let ::quarvel::export::syn::Meta::List(ref __data) = *__nested {"
     " let mut __errors = ::quarvel::Error::accumulator();"
     " let __items = &::quarvel::export::NestedMeta::parse_meta_list_into(__data.tokens.clone(), &mut __errors);"
     " let mut x: (bool, ::quarvel::export::Option<u8>) = (false, None);"
     " for __item in __items { match *__item {"
     " ::quarvel::export::NestedMeta::Meta(ref __inner) => {"
     " let __name = ::quarvel::util::path_to_string(__inner.path());"
     " match __name.as_str() { __other => { } } }"
     " ::quarvel::export::NestedMeta::Lit(ref __inner) => {"
     " __errors.push(::quarvel::Error::unsupported_format(\"literal\").with_span(__inner)); } } }"
     " __errors.finish().map_err(|e| e.at(\"s\"))?;"
     " ::quarvel::export::Ok(E::S { x: if let Some(__val) = x.1 { __val } else { ::quarvel::export::Default::default() "
     "} })"
     " } else { ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"non-list\")) } }"},
    {"unit struct", "struct Unit;", Stage::Impl,
     "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]"
     " impl ::quarvel::FromMeta for Unit { fn from_word() -> ::quarvel::Result<Self> { ::quarvel::export::Ok(Unit) } "
     "}"},
    {"newtype struct ignores from_none", "#[quarvel(from_none = f)] struct N(u8);", Stage::Impl,
     "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]"
     " impl ::quarvel::FromMeta for N {"
     " fn from_meta(__item: &::quarvel::export::syn::Meta) -> ::quarvel::Result<Self> {"
     " ::quarvel::FromMeta::from_meta(__item).map_err(|e| e.with_span(&__item)).map(N) } }"},
    {"enum without variants, with a word override from `from_none`'s sibling key",
     "#[quarvel(from_none = none)] enum E {}", Stage::Impl,
     "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]"
     " impl ::quarvel::FromMeta for E {"
     " fn from_list(__outer: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {"
     " match __outer.len() {"
     " 0 => ::quarvel::export::Err(::quarvel::Error::too_few_items(1)),"
     " 1 => { if let ::quarvel::export::NestedMeta::Meta(ref __nested) = __outer[0] {"
     " match ::quarvel::util::path_to_string(__nested.path()).as_ref() {"
     " __other => ::quarvel::export::Err(::quarvel::Error::unknown_field(__other).with_span(__nested)) } }"
     " else { ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"literal\")) } }"
     " _ => ::quarvel::export::Err(::quarvel::Error::too_many_items(1)), } }"
     " fn from_string(lit: &str) -> ::quarvel::Result<Self> { match lit {"
     " __other => ::quarvel::export::Err(::quarvel::Error::unknown_value(__other)) } }"
     " fn from_none() -> ::quarvel::export::Option<Self> {"
     " ::quarvel::export::identity::<fn() -> ::quarvel::export::Option<Self>>(none)() } }"},
};

// Runs every row even after a failure, as `EXPECT_EQ` does not stop the test.
TEST(FromMetaImpl, PiecesWriteTheirRust) {
  for (const PieceCase& c : kPieces) {
    EXPECT_EQ(write(c.input, c.piece), normal(c.expected)) << c.name;
  }
}

// The impl header: bounds only on the type parameters that read fields use.
TEST(FromMetaImpl, HeaderBoundsTheUsedTypeParameters) {
  // `header` stops before the opening brace, so these rows do not depend on the body of the impl.
  struct Case {
    const char* input;
    const char* header;
  };
  // In the second row `T` gains a bound through the field `a`, while `U` occurs only in a skipped
  // field and stays bare. In the third, the default `= String` is dropped because Rust does not
  // allow it in an impl header, while the `Clone` bound and the `where` clause remain. Lifetimes
  // and const parameters are repeated without a trait bound.
  const Case cases[] = {
      {"struct Opts { a: u8 }", "impl ::quarvel::FromMeta for Opts"},
      {"struct Opts<T, U> { a: T, #[quarvel(skip)] b: U }",
       "impl<T: ::quarvel::FromMeta, U> ::quarvel::FromMeta for Opts<T, U>"},
      {"struct Opts<T: Clone = String> where T: Default { a: Vec<T> }",
       "impl<T: Clone + ::quarvel::FromMeta> ::quarvel::FromMeta for Opts<T> where T: Default"},
      {"struct Opts<'a, T, const N: usize> { a: &'a [T; N], b: <T as Tr>::X }",
       "impl< 'a, T: ::quarvel::FromMeta, const N: usize> ::quarvel::FromMeta for Opts< 'a, T, N>"},
      // A parameter used only in a skipped variant, or nowhere, gets none.
      {"enum E<T, U> { A(T), #[quarvel(skip)] B(U), C }",
       "impl<T: ::quarvel::FromMeta, U> ::quarvel::FromMeta for E<T, U>"},
      // A container `bound` replaces every inferred bound; its predicates
      // follow the type's own, and repeated keys add up.
      {"#[quarvel(bound = \"T: Clone\", bound = \"U: Default, Vec<T>: ::quarvel::FromMeta\")]"
       " struct Opts<T, U> where T: Copy { a: Vec<T>, b: U }",
       "impl<T, U> ::quarvel::FromMeta for Opts<T, U>"
       " where T: Copy, T: Clone, U: Default, Vec<T>: ::quarvel::FromMeta"},
      {"#[quarvel(bound = \"\")] struct Opts<T> { a: T }", "impl<T> ::quarvel::FromMeta for Opts<T>"},
      // A field's `bound` replaces what its own type would infer.
      {"struct Opts<T, U> { #[quarvel(bound = \"Vec<T>: ::quarvel::FromMeta\")] a: Vec<T>, b: U }",
       "impl<T, U: ::quarvel::FromMeta> ::quarvel::FromMeta for Opts<T, U> where Vec<T>: ::quarvel::FromMeta"},
      {"enum E<T> { A { #[quarvel(bound = \"\")] x: T } }", "impl<T> ::quarvel::FromMeta for E<T>"},
  };
  // The attributes that precede each impl, normalized once and shared by all rows.
  const std::string head = normal("#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]");
  for (const Case& c : cases) {
    const std::string impl = write(c.input, Stage::Impl);
    // The closing ` {` matters: without it a header with an extra `where` predicate would still
    // match as a prefix.
    const std::string expected = head + " " + normal(c.header) + " {";
    // If the output is shorter than expected, `substr` simply returns all of it, so a refused
    // input fails here with its `options:` text visible.
    EXPECT_EQ(impl.substr(0, expected.size()), expected) << c.input;
  }
}

// Covers the statements that open and close error collection, apart from any derive input.
TEST(FromMetaImpl, ErrorStatements) {
  TokenBuffer out;
  // The three pieces append to the same buffer, so the printed text is their concatenation in call
  // order.
  ErrorDeclaration{}.to_tokens(out);
  ErrorCheck{}.to_tokens(out);
  // The located form adds its name to the collected errors before `?` returns them. A struct
  // variant uses it in the same way: the table above shows `e.at("s")` for the variant `S`.
  ErrorCheck::with_location("Custom").to_tokens(out);
  EXPECT_EQ(syntax::print_tokens(out), normal("let mut __errors = ::quarvel::Error::accumulator();"
                                              "__errors.finish()?;"
                                              "__errors.finish().map_err(|e| e.at(\"Custom\"))?;"));
}

// The input text under the span of the last token of the `nth` (0-based)
// run of output tokens that reads `tokens` (texts separated by spaces).
std::string span_text(const std::string& source, const std::string& tokens, int nth) {
  // Reads the input itself and does not call `write`, because a printed string no longer carries
  // spans.
  Read r = read(source);
  if (!r.options) return "options: " + r.summary();
  TokenBuffer out;
  // The whole impl is written, so `nth` counts occurrences from the start of the impl and not
  // within one field.
  FromMetaImpl::from_options(*r.options).to_tokens(out);
  // Both the input's text and its tokens are passed along, since the span of an output token has
  // to be traced back to the place it came from.
  return test_support::span_text(*r.text, *r.tokens, out, tokens, nth);
}

// Generated tokens take the user's span where a type error belongs there.
TEST(FromMetaImpl, SpansOwnTheUsersTypeErrors) {
  // Columns are the input, the run of output tokens, which occurrence to take, and the input text
  // expected under its last token. For `Vec<u8>` that text is `Vec`, as the span is the start of
  // the type. In the `__val` row, occurrence 0 is the binding in `if let` and occurrence 1 the use
  // in the braces. For `make (` the last token is the generated parenthesis, which must still
  // point at the user's `make`.
  const test_support::SpanCase cases[] = {
      // The default conversion is spanned at the field type; `from_none` too.
      {"struct S { a: Vec<u8> }", "from_meta", 0, "Vec"},
      {"struct S { a: Vec<u8> }", "identity", 0, "Vec"},
      {"struct S { a: Vec<u8> }", "from_none", 0, "Vec"},
      // `with` owns the conversion call, its own tokens keep theirs.
      {"struct S { #[quarvel(with = my::parse)] a: u8 }", "identity", 0, "my"},
      {"struct S { #[quarvel(with = my::parse)] a: u8 }", "parse", 0, "parse"},
      // Defaults own the initializer: the word, or the path's call.
      {"struct S { #[quarvel(default)] a: u8 }", "Default", 0, "default"},
      {"struct S { #[quarvel(default)] a: u8 }", "__val", 1, "default"},
      {"struct S { #[quarvel(default = make)] a: u8 }", "make (", 0, "make"},
      // The overrides are written at their callable.
      {"#[quarvel(from_word = || Ok(S { a: 0 }))] struct S { a: u8 }", "from_word", 0, "|"},
      {"#[quarvel(from_none = none)] struct S { a: u8 }", "identity", 0, "none"},
      // Everything else is at the call site.
      {"struct S { a: u8 }", "__errors", 0, "call site"},
  };
  // The input and the token are added to the message because several rows share the same expected
  // span text.
  for (const test_support::SpanCase& c : cases) {
    EXPECT_EQ(span_text(c.input, c.token, c.nth), c.span) << c.input << " token " << c.token;
  }
}

// A tuple struct reads its values by position: each item through its
// type's `from_nested_meta`, a value left out from the field's default, the
// type's value for absence or a missing-value error, an extra item refused
// at the first one.
TEST(FromMetaImpl, TupleStructsReadByPosition) {
  // The shared beginning of each impl; a test appends the type's name to it.
  const std::string head =
      "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)] impl ::quarvel::FromMeta for ";
  // The accumulator is declared first in every tuple reader, even for a struct without fields,
  // because a surplus item is reported through it.
  const std::string sig =
      "fn from_list(__items: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {"
      " let mut __errors = ::quarvel::Error::accumulator();";
  // Fits only a `u8` position without a post-transform. The second field of `P` has `map = f`, so
  // its conversion is spelled out in full below.
  const std::string convert =
      "__errors.handle(<u8 as ::quarvel::FromMeta>::from_nested_meta(__item)"
      ".map_err(|e| e.with_span(__item)))";
  // Includes the quotes, since it is inserted as a Rust string literal.
  const std::string expect = "\"Uninitialized fields without defaults were already checked\"";
  // With no fields there are no value locals, and index 0 already holds a surplus item. The empty
  // list passes the check and gives `Self()`.
  EXPECT_EQ(write("struct Empty();", Stage::Impl),
            normal(head + "Empty {" + sig +
                   " if let ::quarvel::export::Some(__extra) = __items.get(0) {"
                   " __errors.push(::quarvel::Error::too_many_items(0).with_span(__extra)); }"
                   " __errors.finish()?; ::quarvel::export::Ok(Self()) } }"));
  // Shows both kinds of default side by side. The first field has none of its own, so a short list
  // leaves `None` and the value comes from `__default.0`. The second has its own, so the `None`
  // arm already supplies `Some(...)` and `expect` is enough. `f` is applied to the converted item
  // but not to that default, and `make()` is called only after the errors are checked.
  EXPECT_EQ(write("#[quarvel(default = make)] struct P(u8, #[quarvel(default, map = f)] u8);", Stage::Impl),
            normal(head + "P {" + sig +
                   " let __value0: ::quarvel::export::Option<u8> = match __items.get(0) {"
                   " ::quarvel::export::Some(__item) => " +
                   convert +
                   ", ::quarvel::export::None => ::quarvel::export::None, };"
                   " let __value1: ::quarvel::export::Option<u8> = match __items.get(1) {"
                   " ::quarvel::export::Some(__item) => __errors.handle(<u8 as ::quarvel::FromMeta>::from_nested_meta("
                   "__item).map(f).map_err(|e| e.with_span(__item))),"
                   " ::quarvel::export::None => ::quarvel::export::Some(::quarvel::export::Default::default()), };"
                   " if let ::quarvel::export::Some(__extra) = __items.get(2) {"
                   " __errors.push(::quarvel::Error::too_many_items(2).with_span(__extra)); }"
                   " __errors.finish()?; let __default: Self = make();"
                   " ::quarvel::export::Ok(Self(if let ::quarvel::export::Some(__val) = __value0 { __val }"
                   " else { __default.0 }, __value1.expect(" +
                   expect + "))) } }"));
  // A value left out is named by its position and type.
  const std::string pair = write("struct Pair(u8, Option<Vec<u8>>);", Stage::Impl);
  // Positions count from one. `Option<Vec<u8>>` gets the same check as `u8`: the generator does
  // not treat `Option` specially, and whether absence is accepted is left to the type's own
  // `from_none`.
  const std::pair<const char*, const char*> missing[] = {{"1", "u8"}, {"2", "Option<Vec<u8>>"}};
  for (const auto& [position, type] : missing) {
    // The type appears twice in different roles, as Rust tokens in the call and as quoted text in
    // the error message.
    const std::string check =
        normal(std::string("{ let __none = <") + type + " as ::quarvel::FromMeta>::from_none(); if __none.is_none() {" +
               " __errors.push(::quarvel::Error::missing_positional(" + position + ", \"" + type + "\")); } __none }");
    // Only this block is searched for, so the test does not pin down the rest of the impl. Both
    // texts are printed on failure because a failed search alone would not show the difference.
    EXPECT_NE(pair.find(check), std::string::npos) << check << "\n in " << pair;
  }
}

// The shapes the impl cannot read are refused while the options are read,
// at the field list or the variant, so that no impl is written for them.
TEST(FromMetaImpl, ShapesItCannotReadAreRefused) {
  // `result` is the complete text returned by `write`, prefix included, which shows that the
  // refusal came from reading the options and not from an abandoned generation.
  struct Case {
    const char* input;
    const char* result;
  };
  // The text after `@` is the input at which the error is placed. A variant with empty parentheses
  // is refused just like one with two fields, although the struct `Empty()` is accepted in the
  // test above.
  const Case cases[] = {
      {"enum E { Pair(u8, u8) }", "options: Match arms aren't supported for tuple variants yet @ Pair"},
      {"enum E { Empty() }", "options: Match arms aren't supported for tuple variants yet @ Empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(write(c.input, Stage::Impl), c.result) << c.input;
  // A skipped variant is never looked at further.
  EXPECT_EQ(write("enum E { #[quarvel(skip)] Pair(u8, u8) }", Stage::Impl).find(" @ "), std::string::npos);
}

}  // namespace
}  // namespace quarvel::codegen
