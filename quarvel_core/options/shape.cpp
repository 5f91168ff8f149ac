/*
 * Reads the items of a `supports(...)` list into shape flags. Both list readers take the word out
 * of each item with `word_of` and leave the matching to `DataShape::set_word`, whose errors carry
 * no span, so the readers add the word's. `DataShape` gathers its errors in an `Accumulator` and
 * goes on, while `DeriveInputShapeSet` returns at the first and uses the prefix to pick which of
 * its two sets gets the word.
 */
#include "options/shape.h"

#include "error/accumulator.h"

namespace quarvel::options {

namespace {

constexpr std::string_view kAny = "any";

// The identifier of a word's first segment, or none for an item that is
// not a word.
const syntax::Ident* word_of(const NestedMeta& item) {
  const syntax::Meta* meta = item.as_meta();
  if (!meta || meta->kind != syntax::MetaKind::Path || meta->path.segments.empty()) return nullptr;
  return &meta->path.segments.front().ident;
}

Error non_word(const NestedMeta& item) { return Error::unsupported_format("non-word").with_span(item); }

}  // namespace

Result<std::monostate> DataShape::set_word(std::string_view word) {
  // Matching uses `rest`, while the error below keeps the whole `word`. With the prefix "enum_",
  // "enum_enum_tuple" shrinks to "enum_tuple" and then to "tuple".
  std::string_view rest = word;
  // An empty prefix would never stop matching.
  if (!prefix.empty())
    while (rest.substr(0, prefix.size()) == prefix) rest.remove_prefix(prefix.size());
  // The prefix is optional here: a set made with "enum_" also takes a plain "unit".
  // `DeriveInputShapeSet::from_list` is what insists on it, by testing the prefix before it calls.
  if (rest == "newtype") {
    newtype = true;
  } else if (rest == "named") {
    named = true;
  } else if (rest == "tuple") {
    tuple = true;
  } else if (rest == "unit") {
    unit = true;
  } else if (rest == kAny) {
    any = true;
  } else {
    return fail(Error::unknown_value(word));
  }
  return std::monostate{};
}

Result<DataShape> DataShape::from_list(const std::vector<NestedMeta>& items) {
  DataShape shape;
  Accumulator errors;
  for (const NestedMeta& item : items) {
    const syntax::Ident* word = word_of(item);
    if (word)
      errors.handle(with_span(shape.set_word(word->name()), *word));
    else
      errors.push(non_word(item));
  }
  return std::move(errors).finish_with(shape);
}

Result<DeriveInputShapeSet> DeriveInputShapeSet::from_list(const std::vector<NestedMeta>& items) {
  DeriveInputShapeSet set;
  for (const NestedMeta& item : items) {
    const syntax::Ident* word = word_of(item);
    if (!word) return fail(non_word(item));
    const std::string_view text = word->name();
    Result<std::monostate> applied = std::monostate{};
    // A bare `any` sets the flag of the whole set; `struct_any` goes through `set_word` and sets
    // only `struct_shapes.any`.
    if (text == kAny)
      set.any = true;
    else if (text.starts_with(set.enum_shapes.prefix))
      applied = set.enum_shapes.set_word(text);
    else if (text.starts_with(set.struct_shapes.prefix))
      applied = set.struct_shapes.set_word(text);
    else
      applied = fail(Error::unknown_value(text));
    if (!applied) return fail(std::move(applied).error().with_span(*word));
  }
  return set;
}

}  // namespace quarvel::options
