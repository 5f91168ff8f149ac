#include "codegen/wide_fields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/field_gen.h"
#include "codegen/template_values.h"

namespace quarvel::codegen {

namespace {

// The fields of one chunk, in field order.
struct Chunk {
  const Field* begin;
  const Field* end;
  uint32_t index;
};

std::vector<Chunk> chunks_of(const ast::Fields<Field>& fields) {
  std::vector<Chunk> out;
  const Field* data = fields.fields.data();
  const size_t n = fields.len();
  for (size_t start = 0; start < n; start += kChunkFields)
    out.push_back({data + start, data + std::min(n, start + kChunkFields), static_cast<uint32_t>(out.size())});
  return out;
}

bool inherits(const Field& f) {
  return f.default_expression && f.default_expression->kind == DefaultCode::Kind::Inherit;
}

// A field's slot counts the items of a `multiple` field only when it has a
// match arm, as the unsplit declaration does.
bool counts_items(const Field& f) { return f.multiple && !f.skip; }

std::string numbered(std::string_view local, uint32_t chunk) { return std::string(local) + std::to_string(chunk); }

// A piece that writes `each(field)` for every field of the chunk: the
// elements of a tuple, each followed by its comma, so that one element
// still makes a tuple.
template <typename Each>
auto tuple_elements(const Chunk& chunk, Each each) {
  return piece([chunk, each](TokenBuffer& o) {
    for (const Field* f = chunk.begin; f != chunk.end; ++f) each(o, *f);
  });
}

}  // namespace

void place_in_chunks(ast::Fields<Field>& fields) {
  if (!fields.is_struct() || fields.len() <= kWideFields) return;
  uint32_t chunk = 0, slot = 0, inherited = 0, in_chunk = 0;
  for (Field& f : fields.fields) {
    if (in_chunk == kChunkFields) {
      ++chunk;
      slot = inherited = in_chunk = 0;
    }
    FieldSlot s;
    s.chunk = chunk;
    s.value = slot++;
    if (counts_items(f)) s.seen = slot++;
    if (inherits(f)) s.inherited = inherited++;
    f.slot = s;
    ++in_chunk;
  }
}

bool is_wide(const ast::Fields<Field>& fields) { return !fields.fields.empty() && fields.fields.front().slot; }

void write_tuple_place(TokenBuffer& out, std::string_view local, uint32_t chunk, uint32_t index) {
  const std::string name = numbered(local, chunk);
  const std::string position = std::to_string(index);
  quote(out, "#local.#index"_q, {{"local", IdentText{name}}, {"index", LitText{position}}});
}

void write_default(TokenBuffer& out, const Field& field) {
  if (field.slot && inherits(field))
    return write_tuple_place(out, kDefaultsLocal, field.slot->chunk, field.slot->inherited);
  to_tokens(out, *field.default_expression);
}

namespace {

std::string function_name(std::string_view prefix, std::string_view stage, uint32_t chunk) {
  return std::string(prefix) + std::string(stage) + std::to_string(chunk);
}

// Whether the chunk has a name to match: skipped and flattened fields have
// none.
bool has_names(const Chunk& chunk) {
  return std::any_of(chunk.begin, chunk.end, [](const Field& f) { return !f.skip && !f.flatten; });
}

TokenBuffer presence_checks(const Chunk& chunk) {
  TokenBuffer checks;
  for (const Field* f = chunk.begin; f != chunk.end; ++f) as_presence_check(*f).to_tokens(checks);
  return checks;
}

// The types of the chunk's slots, as a tuple's elements.
auto slot_types(const Chunk& chunk) {
  return tuple_elements(chunk, [](TokenBuffer& o, const Field& f) {
    if (f.multiple)
      quote(o, "#ty,"_q, {{"ty", node_tokens(*f.ty)}});
    else
      quote(o, "(bool, ::quarvel::export::Option<#ty>),"_q, {{"ty", node_tokens(*f.ty)}});
    if (counts_items(f)) quote(o, "usize,"_q);
  });
}

}  // namespace

void wide_declarations(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix) {
  for (const Chunk& chunk : chunks_of(fields)) {
    const std::string slots = numbered(kSlotsLocal, chunk.index);
    const std::string function = function_name(prefix, "slots_", chunk.index);
    quote(out, "let mut #slots = Self::#function();"_q,
          {{"slots", IdentText{slots}}, {"function", IdentText{function}}});
  }
  if (std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.flatten; }))
    quote(out, "let mut __flatten: Vec<::quarvel::ast::NestedMeta> = vec![];"_q);
}

void wide_matches(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix,
                  const QuoteArg& handle_unknown) {
  quote(out, "let mut __found = false;"_q);
  for (const Chunk& chunk : chunks_of(fields)) {
    if (!has_names(chunk)) continue;
    const std::string slots = numbered(kSlotsLocal, chunk.index);
    const std::string function = function_name(prefix, "match_", chunk.index);
    quote(out, "if !__found { __found = Self::#function(&mut #slots, &mut __errors, __inner, &__name); }"_q,
          {{"slots", IdentText{slots}}, {"function", IdentText{function}}});
  }
  quote(out, "if !__found { let __other = __name.as_str(); #handle_unknown }"_q, {{"handle_unknown", handle_unknown}});
}

void wide_presence_checks(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix) {
  for (const Chunk& chunk : chunks_of(fields)) {
    if (presence_checks(chunk).empty()) continue;
    const std::string slots = numbered(kSlotsLocal, chunk.index);
    const std::string function = function_name(prefix, "check_", chunk.index);
    quote(out, "Self::#function(&mut #slots, &mut __errors);"_q,
          {{"slots", IdentText{slots}}, {"function", IdentText{function}}});
  }
}

void wide_values(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix) {
  for (const Chunk& chunk : chunks_of(fields)) {
    // The inherited defaults are moved out of the container's default
    // here, field by field, into the chunk's function.
    const auto defaults = piece([&chunk](TokenBuffer& o) {
      if (!std::any_of(chunk.begin, chunk.end, inherits)) return;
      const auto moved = tuple_elements(chunk, [](TokenBuffer& e, const Field& f) {
        if (inherits(f)) quote(e, "__default.#ident,"_q, {{"ident", node_tokens(*f.ident)}});
      });
      quote(o, ", (#moved)"_q, {{"moved", moved}});
    });
    const std::string values = numbered(kValuesLocal, chunk.index);
    const std::string slots = numbered(kSlotsLocal, chunk.index);
    const std::string function = function_name(prefix, "values_", chunk.index);
    quote(out, "let #values = Self::#function(#slots #defaults);"_q,
          {{"values", IdentText{values}},
           {"function", IdentText{function}},
           {"slots", IdentText{slots}},
           {"defaults", defaults}});
  }
}

void wide_initializers(TokenBuffer& out, const ast::Fields<Field>& fields) {
  bool first = true;
  for (const Chunk& chunk : chunks_of(fields)) {
    uint32_t position = 0;
    for (const Field* f = chunk.begin; f != chunk.end; ++f) {
      if (!first) quote(out, ","_q);
      first = false;
      TokenBuffer place;
      write_tuple_place(place, kValuesLocal, chunk.index, position++);
      quote(out, "#ident: #place"_q, {{"ident", node_tokens(*f->ident)}, {"place", place}});
    }
  }
}

void wide_functions(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix) {
  for (const Chunk& chunk : chunks_of(fields)) {
    const std::string slots = numbered(kSlotsLocal, chunk.index);
    const auto types = slot_types(chunk);
    const auto initial = tuple_elements(chunk, [](TokenBuffer& o, const Field& f) {
      if (f.multiple)
        quote(o, "::quarvel::export::Default::default(),"_q);
      else
        quote(o, "(false, None),"_q);
      if (counts_items(f)) quote(o, "0,"_q);
    });
    const std::string slots_fn = function_name(prefix, "slots_", chunk.index);
    quote(out, "fn #function() -> (#types) { (#initial) }"_q,
          {{"function", IdentText{slots_fn}}, {"types", types}, {"initial", initial}});

    if (has_names(chunk)) {
      const auto arms = piece([&chunk](TokenBuffer& o) {
        for (const Field* f = chunk.begin; f != chunk.end; ++f) as_match(*f).to_tokens(o);
      });
      const std::string match_fn = function_name(prefix, "match_", chunk.index);
      quote(out,
            "fn #function("
            "  #slots: &mut (#types),"
            "  __errors: &mut ::quarvel::error::Accumulator,"
            "  __inner: &::quarvel::export::syn::Meta,"
            "  __name: &str,"
            ") -> bool {"
            "  match __name {"
            "    #arms"
            "    _ => return false,"
            "  }"
            "  true"
            "}"_q,
            {{"function", IdentText{match_fn}}, {"slots", IdentText{slots}}, {"types", types}, {"arms", arms}});
    }

    const TokenBuffer checks = presence_checks(chunk);
    if (!checks.empty()) {
      const std::string check_fn = function_name(prefix, "check_", chunk.index);
      quote(out, "fn #function(#slots: &mut (#types), __errors: &mut ::quarvel::error::Accumulator) { #checks }"_q,
            {{"function", IdentText{check_fn}}, {"slots", IdentText{slots}}, {"types", types}, {"checks", checks}});
    }

    const auto defaults = piece([&chunk](TokenBuffer& o) {
      if (!std::any_of(chunk.begin, chunk.end, inherits)) return;
      const std::string name = numbered(kDefaultsLocal, chunk.index);
      const auto inherited = tuple_elements(chunk, [](TokenBuffer& e, const Field& f) {
        if (inherits(f)) quote(e, "#ty,"_q, {{"ty", node_tokens(*f.ty)}});
      });
      quote(o, ", #name: (#inherited)"_q, {{"name", IdentText{name}}, {"inherited", inherited}});
    });
    const auto field_types = tuple_elements(chunk, [](TokenBuffer& o, const Field& f) {
      quote(o, "#ty,"_q, {{"ty", node_tokens(*f.ty)}});
    });
    const auto values = tuple_elements(chunk, [](TokenBuffer& o, const Field& f) {
      quote(o, "#value,"_q, {{"value", InitialValue{f}}});
    });
    const std::string values_fn = function_name(prefix, "values_", chunk.index);
    quote(out, "fn #function(#slots: (#types) #defaults) -> (#field_types) { (#values) }"_q,
          {{"function", IdentText{values_fn}},
           {"slots", IdentText{slots}},
           {"types", types},
           {"defaults", defaults},
           {"field_types", field_types},
           {"values", values}});
  }
}

}  // namespace quarvel::codegen
