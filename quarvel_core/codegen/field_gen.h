// The code of one field, stage by stage: the local that collects its value
// (`Declaration`), its arm in the reading loop (`MatchArm`), the conversion
// of the unclaimed items for a flattened field (`FlattenInitializer`), the
// check for a required field that was never given (`CheckMissing`) and its
// entry in the struct literal (`Initializer`). Also the pieces fields and
// containers share: a default expression, the container's default
// declaration and the post-transform call.
#pragma once

#include <string_view>
#include <vector>

#include "codegen/field.h"
#include "codegen/imports.h"
#include "tokens/token.h"

namespace quarvel::codegen {

struct Declaration {
  const Field& field;
  void to_tokens(TokenBuffer& out) const;
};

struct MatchArm {
  const Field& field;
  void to_tokens(TokenBuffer& out) const;
};

struct CheckMissing {
  const Field& field;
  void to_tokens(TokenBuffer& out) const;
};

// `#ident: #value`, the value written by `InitialValue`.
struct Initializer {
  const Field& field;
  void to_tokens(TokenBuffer& out) const;
};

// The field's value once read, falling back to its default.
struct InitialValue {
  const Field& field;
  void to_tokens(TokenBuffer& out) const;
};

struct FlattenInitializer {
  const Field& field;
  // The attribute names of the sibling fields, offered by the flattened
  // type's unknown-field suggestions.
  std::vector<std::string_view> parent_field_names;
  void to_tokens(TokenBuffer& out) const;
};

inline Declaration as_declaration(const Field& field) { return {field}; }
inline MatchArm as_match(const Field& field) { return {field}; }
inline CheckMissing as_presence_check(const Field& field) { return {field}; }
inline Initializer as_initializer(const Field& field) { return {field}; }
inline FlattenInitializer as_flatten_initializer(const Field& field, std::vector<std::string_view> parent_field_names) {
  return {field, std::move(parent_field_names)};
}

// `let __default: Self = #expr;`
struct DefaultDeclaration {
  const DefaultCode& expr;
  void to_tokens(TokenBuffer& out) const;
};

inline DefaultDeclaration as_declaration(const DefaultCode& expr) { return {expr}; }

// `__default.#ident`, `#path()` or `::quarvel::export::Default::default()`.
void to_tokens(TokenBuffer& out, const DefaultCode& expr);
// The span that owns a default's errors.
SpanId span_of(const DefaultCode& expr);

// `.map(#function)` or `.and_then(#function)`.
void to_tokens(TokenBuffer& out, const PostfixTransform& transform);

}  // namespace quarvel::codegen
