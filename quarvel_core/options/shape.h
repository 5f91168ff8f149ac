// The `supports(...)` option: which shapes of input a derive accepts.
// `DataShape` covers the fields of one variant (`FromVariant`);
// `DeriveInputShapeSet` covers a whole derive input, enums and structs
// (`FromDeriveInput`). Code generation writes the runtime checks from them.
#pragma once

#include <string_view>
#include <vector>

#include "error/error.h"
#include "from_meta/from_meta.h"
#include "options/imports.h"

namespace quarvel::options {

struct DataShape {
  // The prefix that shape words carry in this set: "enum_", "struct_" or
  // empty.
  std::string_view prefix;
  bool newtype = false;
  bool named = false;
  bool tuple = false;
  bool unit = false;
  bool any = false;

  DataShape() = default;
  explicit DataShape(std::string_view word_prefix) : prefix(word_prefix) {}

  // Sets the flag a word names, after removing every leading copy of the
  // prefix: "newtype", "named", "tuple", "unit" or "any". Anything else is
  // "Unknown literal value `{}`" for the whole word, without a span.
  // Flags are only ever set, never cleared.
  [[nodiscard]] Result<std::monostate> set_word(std::string_view word);

  // `supports(named, tuple)`: every item must be a word; reports every
  // problem, in item order.
  [[nodiscard]] static Result<DataShape> from_list(const std::vector<NestedMeta>& items);
};

struct DeriveInputShapeSet {
  DataShape enum_shapes{"enum_"};
  DataShape struct_shapes{"struct_"};
  // Every input is accepted and no check is written.
  bool any = false;

  // `supports(struct_named, enum_unit)`: words "any", "enum_..." and
  // "struct_..."; stops at the first problem.
  [[nodiscard]] static Result<DeriveInputShapeSet> from_list(const std::vector<NestedMeta>& items);
};

}  // namespace quarvel::options

namespace quarvel::from_meta {

template <>
struct FromMeta<options::DataShape> : FromMetaDefaults<options::DataShape> {
  static Result<options::DataShape> from_list(const std::vector<NestedMeta>& items) {
    return options::DataShape::from_list(items);
  }
};

template <>
struct FromMeta<options::DeriveInputShapeSet> : FromMetaDefaults<options::DeriveInputShapeSet> {
  static Result<options::DeriveInputShapeSet> from_list(const std::vector<NestedMeta>& items) {
    return options::DeriveInputShapeSet::from_list(items);
  }
};

}  // namespace quarvel::from_meta
