/*
 * Writes the Rust text of one `impl ::quarvel::FromMeta` from the options already read for a
 * derive. `from_options` gathers the shared model and the two optional override callables;
 * `to_tokens` then picks the enum or the struct body, and the struct body branches again by the
 * form of its field list. Each body is a template whose `#name` holes are filled by smaller
 * generators. The generated list readers of structs collect errors in `__errors` and leave through
 * one check before any field value is unwrapped, so the order of the holes in those templates
 * matters.
 */
#include "codegen/from_meta_impl.h"

#include "base/abandon.h"
#include "codegen/field_gen.h"
#include "codegen/template_values.h"
#include "codegen/variant_gen.h"
#include "options/derive_table.h"
#include "options/from_meta_options.h"
#include "syntax/node_text.h"

namespace quarvel::codegen {

namespace {

// Keeps the start of the user's expression beside its tokens, so that the override method written
// around it can report a type mismatch at that expression.
CallableTokens callable_tokens(const Callable& callable) {
  CallableTokens out;
  callable.to_tokens(out.tokens);
  out.span = callable.expr().span_start();
  return out;
}

}  // namespace

FromMetaImpl FromMetaImpl::from_options(const options::FromMetaOptions& options) {
  std::optional<CallableTokens> from_word;
  options::EffectiveFromWord word = options.effective_from_word();
  // A callable takes precedence over a word variant. With neither, `from_word` stays empty and no
  // `from_word` method is written for it.
  if (word.callable) {
    from_word = callable_tokens(*word.callable);
  } else if (word.word_variant) {
    // For a variant `Foo` the closure reads `|| ::quarvel::export::Ok(Self::Foo)`. Its span stays
    // at the call-site default, as there is no user expression to point at.
    from_word.emplace();
    quote(from_word->tokens, "|| ::quarvel::export::Ok(Self::#variant)"_q,
          {{"variant", node_tokens(*word.word_variant)}});
  }
  std::optional<CallableTokens> from_none;
  if (options.from_none) from_none = callable_tokens(*options.from_none);
  TraitImpl base = TraitImpl::from_core(options.base);
  base.name_helpers("from_list");
  return FromMetaImpl(std::move(base), std::move(from_word), std::move(from_none));
}

// The word and none overrides, each written with the span of its callable.
void FromMetaImpl::overrides(TokenBuffer& out) const {
  // Passing the callable through `identity::<fn() -> ...>` fixes its type: a path or a closure
  // without captures coerces to the function pointer, and anything else fails to compile at the
  // callable's span.
  if (from_word_) {
    quote_spanned(out, from_word_->span,
                  "fn from_word() -> ::quarvel::Result<Self> {"
                  "  ::quarvel::export::identity::<fn() -> ::quarvel::Result<Self>>(#from_word)()"
                  "}"_q,
                  {{"from_word", from_word_->tokens}});
  }
  // The result decides what an omitted value of this type means: `Some` stands in for it, while
  // `None` leads to a missing-value error in the code that reads the containing type.
  if (from_none_) {
    quote_spanned(out, from_none_->span,
                  "fn from_none() -> ::quarvel::export::Option<Self> {"
                  "  ::quarvel::export::identity::<fn() -> ::quarvel::export::Option<Self>>(#from_none)()"
                  "}"_q,
                  {{"from_none", from_none_->tokens}});
  }
}

// The unit and newtype forms return before `overrides` is reached, so the `from_word` and
// `from_none` options add nothing to them. For a unit struct, writing both would risk defining
// `from_word` twice.
void FromMetaImpl::struct_body(TokenBuffer& out) const {
  const ast::Fields<Field>& fields = base_.data.fields();
  if (fields.is_unit()) {
    quote(out, "fn from_word() -> ::quarvel::Result<Self> { ::quarvel::export::Ok(#ident) }"_q,
          {{"ident", node_tokens(*base_.ident)}});
    return;
  }
  // The tuple constructor serves as the mapping function: for `struct N(u8)` the generated call
  // ends in `.map(N)`.
  if (fields.is_newtype()) {
    // The whole item goes to the inner type; its error gets the item's span
    // when it has none.
    quote(out,
          "fn from_meta(__item: &::quarvel::export::syn::Meta) -> ::quarvel::Result<Self> {"
          "  ::quarvel::FromMeta::from_meta(__item).map_err(|e| e.with_span(&__item)).map(#ident)"
          "}"_q,
          {{"ident", node_tokens(*base_.ident)}});
    return;
  }
  // What is left here is a tuple struct with no field or with two or more, which is read by
  // position instead of by name.
  if (!fields.is_struct()) return tuple_body(out);

  // The locals must exist before the loop fills them, and the missing-field checks need the
  // finished loop. `#check_errors` returns early on any recorded error, so the initializers can
  // unwrap their locals. The container default comes after that check, so it is not computed for
  // refused input, and before the initializers that read `__default`.
  quote(out,
        "#overrides "
        "fn from_list(__items: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {"
        "  #local_declarations #declare_errors #core_loop #require_fields #check_errors #fallback_decl #values"
        "  ::quarvel::export::Ok(Self { #initializers }) #post_transform"
        "}"_q,
        {{"overrides", piece([&](TokenBuffer& o) { overrides(o); })},
         {"local_declarations", piece([&](TokenBuffer& o) { base_.local_declarations(o); })},
         {"declare_errors", base_.declare_errors()},
         {"core_loop", piece([&](TokenBuffer& o) { base_.core_loop(o); })},
         {"require_fields", piece([&](TokenBuffer& o) { base_.require_fields(o); })},
         {"check_errors", base_.check_errors()},
         {"fallback_decl", piece([&](TokenBuffer& o) { base_.fallback_decl(o); })},
         {"values", piece([&](TokenBuffer& o) { base_.values(o); })},
         {"initializers", piece([&](TokenBuffer& o) { base_.initializers(o); })},
         {"post_transform", piece([&](TokenBuffer& o) { base_.post_transform_call(o); })}});
}

namespace {

// The value at position `index` of a tuple struct, `__value{index}`: the
// item converted by the type's `from_nested_meta` (with the field's
// post-transform, its error at the item), or when the list is shorter the
// field's default, else the type's value for an absent option, else
// "Missing value at position {index + 1}: expected `{type}`".
void positional_value(const Field& field, size_t index, TokenBuffer& out) {
  // Index 0 gives the local `__value0` and the lookup `__items.get(0)`, but the position `1` in
  // the error message, which counts from one.
  const std::string local = "__value" + std::to_string(index);
  const std::string at = std::to_string(index);
  const std::string position = std::to_string(index + 1);
  const std::string type_text = syntax::to_text(*field.ty);
  const NodeTokens ty = node_tokens(*field.ty);
  // The post-transform stands before `map_err`, so an error it returns also receives the item's
  // span. It applies only to a converted item; a default is used as it is.
  const auto convert = piece([&](TokenBuffer& o) {
    const auto post = piece([&](TokenBuffer& p) {
      if (field.post_transform) codegen::to_tokens(p, *field.post_transform);
    });
    quote_spanned(o, field.ty->span_start(),
                  "<#ty as ::quarvel::FromMeta>::from_nested_meta(__item) #post .map_err(|e| e.with_span(__item))"_q,
                  {{"ty", ty}, {"post", post}});
  });
  // An inherited default is tested first because it is also a present `default_expression`, but
  // its value cannot be written here: `__default` is declared only after the error check.
  const auto missing = piece([&](TokenBuffer& o) {
    const std::optional<DefaultCode>& fallback = field.default_expression;
    if (fallback && fallback->kind == DefaultCode::Kind::Inherit) {
      // Taken from the container's default when the values are built.
      quote(o, "::quarvel::export::None"_q);
    } else if (fallback) {
      const auto expr = piece([&](TokenBuffer& e) { codegen::to_tokens(e, *fallback); });
      quote_spanned(o, span_of(*fallback), "::quarvel::export::Some(#expr)"_q, {{"expr", expr}});
    } else {
      // Quoted apart from the block around it, so that only this call carries the type's span and
      // a type without `FromMeta` is reported at the field.
      const auto from_none = piece([&](TokenBuffer& f) {
        quote_spanned(f, field.ty->span_start(), "<#ty as ::quarvel::FromMeta>::from_none()"_q, {{"ty", ty}});
      });
      // The error is pushed, not returned, so the later positions are still read and one run can
      // report several missing values.
      quote(o,
            "{"
            "  let __none = #from_none;"
            "  if __none.is_none() {"
            "    __errors.push(::quarvel::Error::missing_positional(#position, #type_text));"
            "  }"
            "  __none"
            "}"_q,
            {{"from_none", from_none}, {"position", LitText{position}}, {"type_text", StrLit{type_text}}});
    }
  });
  // `get` yields an `Option`, so a short list selects the `None` arm and does not panic as
  // indexing would.
  quote(out,
        "let #local: ::quarvel::export::Option<#ty> = match __items.get(#at) {"
        "  ::quarvel::export::Some(__item) => __errors.handle(#convert),"
        "  ::quarvel::export::None => #missing,"
        "};"_q,
        {{"local", IdentText{local}}, {"ty", ty}, {"at", LitText{at}}, {"convert", convert}, {"missing", missing}});
}

// The value of the tuple's field `index` in `Self(...)`.
void positional_initializer(const Field& field, size_t index, TokenBuffer& out) {
  // Must spell the local exactly as `positional_value` does, since the two meet only in the
  // generated text.
  const std::string local = "__value" + std::to_string(index);
  // By the time this code runs, `None` can only mean that the list was too short: a failed
  // conversion has recorded an error and left at the check. Each position moves just its own field
  // out of `__default`.
  if (field.default_expression && field.default_expression->kind == DefaultCode::Kind::Inherit) {
    quote(out, "if let ::quarvel::export::Some(__val) = #local { __val } else { __default.#at }"_q,
          {{"local", IdentText{local}}, {"at", LitText{std::to_string(index)}}});
    return;
  }
  // The `expect` cannot fire: an own default gives `Some`, and both a failed conversion and an
  // absent value without a fallback have pushed an error.
  quote(out, "#local.expect(\"Uninitialized fields without defaults were already checked\")"_q,
        {{"local", IdentText{local}}});
}

}  // namespace

void FromMetaImpl::tuple_body(TokenBuffer& out) const {
  const ast::Fields<Field>& fields = base_.data.fields();
  // Used both as the index of the first surplus item and as the number in the error. With two
  // fields and four items, `get(2)` finds the third item, and only that one is reported.
  const std::string count = std::to_string(fields.len());
  quote(out,
        "#overrides "
        "fn from_list(__items: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {"
        "  #declare_errors #values"
        "  if let ::quarvel::export::Some(__extra) = __items.get(#count) {"
        "    __errors.push(::quarvel::Error::too_many_items(#count).with_span(__extra));"
        "  }"
        "  #check_errors #fallback_decl"
        "  ::quarvel::export::Ok(Self(#initializers)) #post_transform"
        "}"_q,
        {{"overrides", piece([&](TokenBuffer& o) { overrides(o); })},
         {"declare_errors", base_.declare_errors()},
         {"values", piece([&](TokenBuffer& o) {
            for (size_t i = 0; i < fields.len(); ++i) positional_value(fields.fields[i], i, o);
          })},
         {"count", LitText{count}},
         {"check_errors", base_.check_errors()},
         {"fallback_decl", piece([&](TokenBuffer& o) { base_.fallback_decl(o); })},
         {"initializers", piece([&](TokenBuffer& o) {
            // Commas go only between values, so a struct without fields becomes `Self()`.
            for (size_t i = 0; i < fields.len(); ++i) {
              if (i > 0) quote(o, ","_q);
              positional_initializer(fields.fields[i], i, o);
            }
          })},
         {"post_transform", piece([&](TokenBuffer& o) { base_.post_transform_call(o); })}});
}

// The list form takes exactly one item and selects the variant by that item's path; the string
// form selects it by the text alone. The two need separate name lists because they accept
// different variants.
void FromMetaImpl::enum_body(TokenBuffer& out) const {
  std::vector<std::string_view> names;
  // Skipped variants are offered too.
  for (const Variant& v : base_.data.variants()) v.append_names(names);
  // A string names only a variant that has an arm in `from_string`.
  std::vector<std::string_view> string_names;
  for (const Variant& v : base_.data.variants())
    if (!v.skip) v.append_names(string_names);
  auto arms_list = piece([&](TokenBuffer& o) {
    for (const Variant& v : base_.data.variants()) as_data_match_arm(v).to_tokens(o);
  });
  auto arms_string = piece([&](TokenBuffer& o) {
    for (const Variant& v : base_.data.variants()) as_unit_match_arm(v).to_tokens(o);
  });
  TokenBuffer unknown;
  // An enum without variants has nothing to suggest, so the plain error is used. The template
  // supplies the `::quarvel::Error::` prefix and the span.
  if (names.empty()) {
    quote(unknown, "unknown_field(__other)"_q);
  } else {
    quote(unknown, "unknown_field_with_alts(__other, &[#names])"_q, {{"names", str_lits(names)}});
  }
  TokenBuffer unknown_value;
  // Decided separately from the list form: if every variant is skipped, `names` may be filled
  // while this list is empty. No span is attached, since `from_string` receives only a `&str`.
  if (string_names.empty()) {
    quote(unknown_value, "unknown_value(__other)"_q);
  } else {
    quote(unknown_value, "unknown_value_with_alts(__other, &[#names])"_q, {{"names", str_lits(string_names)}});
  }
  // The length is matched first, which keeps `__outer[0]` in bounds. The variant arms must come
  // before `__other`, which matches everything.
  quote(out,
        "fn from_list(__outer: &[::quarvel::export::NestedMeta]) -> ::quarvel::Result<Self> {"
        "  match __outer.len() {"
        "    0 => ::quarvel::export::Err(::quarvel::Error::too_few_items(1)),"
        "    1 => {"
        "      if let ::quarvel::export::NestedMeta::Meta(ref __nested) = __outer[0] {"
        "        match ::quarvel::util::path_to_string(__nested.path()).as_ref() {"
        "          #arms_list"
        "          __other => ::quarvel::export::Err(::quarvel::Error::#unknown.with_span(__nested))"
        "        }"
        "      } else {"
        "        ::quarvel::export::Err(::quarvel::Error::unsupported_format(\"literal\"))"
        "      }"
        "    }"
        "    _ => ::quarvel::export::Err(::quarvel::Error::too_many_items(1)),"
        "  }"
        "}"
        "fn from_string(lit: &str) -> ::quarvel::Result<Self> {"
        "  match lit {"
        "    #arms_string"
        "    __other => ::quarvel::export::Err(::quarvel::Error::#unknown_value)"
        "  }"
        "}"
        "#overrides"_q,
        {{"arms_list", arms_list},
         {"unknown", unknown},
         {"arms_string", arms_string},
         {"unknown_value", unknown_value},
         {"overrides", piece([&](TokenBuffer& o) { overrides(o); })}});
}

// The body is chosen by the kind of the data, and `wrap` puts the impl header with its generics
// and bounds around it.
void FromMetaImpl::to_tokens(TokenBuffer& out) const {
  wrap(base_, options::derive_row(options::DeriveId::FromMeta).trait_path,
       piece([&](TokenBuffer& o) { base_.data.is_enum() ? enum_body(o) : struct_body(o); }), out);
}

}  // namespace quarvel::codegen
