#include "codegen/variant_data.h"

#include "base/abandon.h"
#include "codegen/field_gen.h"
#include "codegen/template_values.h"
#include "codegen/wide_fields.h"

namespace quarvel::codegen {

namespace {

// The names a field list knows, in field order: the alternatives of its
// unknown-field errors.
std::vector<std::string_view> known_names(const ast::Fields<Field>& fields) {
  std::vector<std::string_view> names;
  for (const Field& f : fields) {
    if (!f.answers()) continue;
    names.push_back(f.attribute_name);
    names.insert(names.end(), f.aliases.begin(), f.aliases.end());
  }
  return names;
}

const Field* flattened_field(const ast::Fields<Field>& fields) {
  for (const Field& f : fields)
    if (f.flatten) return &f;
  return nullptr;
}

}  // namespace

void FieldsGen::declarations(TokenBuffer& out) const {
  if (!field_list_.is_struct()) return abandon("FieldsGen doesn't support tuples yet");
  if (is_wide(field_list_)) return wide_declarations(out, field_list_, helper_prefix_);
  for (const Field& f : field_list_) as_declaration(f).to_tokens(out);
}

void FieldsGen::core_loop(TokenBuffer& out) const {
  auto arms = piece([this](TokenBuffer& o) {
    for (const Field& f : field_list_) as_match(f).to_tokens(o);
  });

  // Leading literals fill the `positional` fields in order: `__position` is
  // the next one's index until a named item ends them.
  std::vector<const Field*> positional;
  for (const Field& f : field_list_)
    if (f.positional) positional.push_back(&f);
  TokenBuffer declare_position, stop_position, handle_literal;
  if (positional.empty()) {
    quote(handle_literal, "__errors.push(::quarvel::Error::unsupported_format(\"literal\").with_span(__inner));"_q);
  } else {
    quote(declare_position, "let mut __position: ::quarvel::export::Option<usize> = ::quarvel::export::Some(0);"_q);
    quote(stop_position, "__position = ::quarvel::export::None;"_q);
    const auto arms = piece([&positional](TokenBuffer& o) {
      for (size_t i = 0; i < positional.size(); ++i) as_positional_arm(*positional[i], i).to_tokens(o);
    });
    quote(handle_literal,
          "match __position {"
          "  #arms"
          "  _ => __errors.push(::quarvel::Error::unsupported_format(\"literal\").with_span(__inner)),"
          "}"_q,
          {{"arms", arms}});
  }

  TokenBuffer handle_unknown;
  if (flattened_field(field_list_)) {
    // Kept for the flattened field, which reports what it cannot use.
    quote(handle_unknown, "__flatten.push(::quarvel::ast::NestedMeta::Meta(__inner.clone()));"_q);
  } else if (!allow_unknown_fields_) {
    std::vector<std::string_view> names = known_names(field_list_);
    TokenBuffer error;
    if (names.empty()) {
      quote(error, "unknown_field(__other)"_q);
    } else {
      quote(error, "unknown_field_with_alts(__other, &[#names])"_q, {{"names", str_lits(names)}});
    }
    quote(handle_unknown, "__errors.push(::quarvel::Error::#error.with_span(__inner));"_q, {{"error", error}});
  }

  // The names are matched in one `match`, or chunk by chunk in a wide list.
  auto match_name = piece([&](TokenBuffer& o) {
    if (is_wide(field_list_)) return wide_matches(o, field_list_, helper_prefix_, handle_unknown);
    quote(o,
          "match __name.as_str() {"
          "  #arms"
          "  __other => { #handle_unknown }"
          "}"_q,
          {{"arms", arms}, {"handle_unknown", handle_unknown}});
  });
  quote(out,
        "#declare_position "
        "for __item in __items {"
        "  match *__item {"
        "    ::quarvel::export::NestedMeta::Meta(ref __inner) => {"
        "      #stop_position "
        "      let __name = ::quarvel::util::path_to_string(__inner.path());"
        "      #match_name"
        "    }"
        "    ::quarvel::export::NestedMeta::Lit(ref __inner) => {"
        "      #handle_literal"
        "    }"
        "  }"
        "}"_q,
        {{"declare_position", declare_position},
         {"stop_position", stop_position},
         {"match_name", match_name},
         {"handle_literal", handle_literal}});
}

void FieldsGen::require_fields(TokenBuffer& out) const {
  if (!field_list_.is_struct()) return abandon("FieldsGen doesn't support tuples for requirement checks");
  presence_checks(out);
}

void FieldsGen::presence_checks(TokenBuffer& out) const {
  // The unclaimed items go to the first flattened field, whose suggestions
  // also know the names of its siblings. Done for a variant's fields too:
  // otherwise the items the loop kept would reach no field.
  if (const Field* flat = flattened_field(field_list_))
    as_flatten_initializer(*flat, known_names(field_list_)).to_tokens(out);
  if (is_wide(field_list_)) return wide_presence_checks(out, field_list_, helper_prefix_);
  for (const Field& f : field_list_) as_presence_check(f).to_tokens(out);
}

void FieldsGen::values(TokenBuffer& out) const {
  if (is_wide(field_list_)) wide_values(out, field_list_, helper_prefix_);
}

void FieldsGen::initializers(TokenBuffer& out) const {
  if (is_wide(field_list_)) return wide_initializers(out, field_list_);
  std::vector<Initializer> inits;
  inits.reserve(field_list_.len());
  for (const Field& f : field_list_) inits.push_back(as_initializer(f));
  join(out, inits, ","_q);
}

}  // namespace quarvel::codegen
