// What the outer derives forward to the user's `attrs` field, borrowed
// from their options (`ForwardAttrs::from_options`), and the four pieces
// of the attribute walk that concern that field: its declaration, the
// match arms that forward or skip an attribute, the statement that moves
// the forwarded list into the field's value, and its struct-literal entry.
#pragma once

#include <optional>

#include "codegen/imports.h"
#include "options/forward_attrs.h"
#include "options/forwarded_field.h"
#include "options/outer_derive_options.h"
#include "tokens/token.h"

namespace quarvel::codegen {

struct ForwardAttrs;

// The texts of `paths` (as `path_to_string` gives them) as string literals
// separated by `|`: the pattern of one match arm, `"doc" | "my_attr"`.
TokenBuffer name_pattern(const PathList& paths);

// The generators of the forwarded field. They share two names with the
// field generators of `field_gen.h`, hence a namespace of their own.
namespace forward {

// `let mut __fwd_attrs: Vec<Attribute> = vec![]; let mut #fwd: Option<_> = None;`
struct Declaration {
  const options::ForwardedField& field;
  void to_tokens(TokenBuffer& out) const;
};

// The arms after the parse arm: forward (all, or the listed names), or skip.
struct MatchArms {
  const ForwardAttrs& attrs;
  void to_tokens(TokenBuffer& out) const;
};

// `#fwd = Some(__fwd_attrs);`, or with `with = f`
// `#fwd = __errors.handle(f(__fwd_attrs));` spanned at `f`.
struct ValuePopulator {
  const options::ForwardedField& field;
  void to_tokens(TokenBuffer& out) const;
};

// `#fwd: #fwd.expect("Errors were already checked"),`
struct Initializer {
  const options::ForwardedField& field;
  void to_tokens(TokenBuffer& out) const;
};

}  // namespace forward

struct ForwardAttrs {
  // Borrows from `options`.
  static ForwardAttrs from_options(const options::OuterDeriveOptions& options) {
    const std::optional<options::ForwardAttrsFilter>& filter = options.base.forward_attrs;
    return ForwardAttrs{filter ? &*filter : nullptr, options.forwarded_field()};
  }

  // Which attributes are forwarded; null when `forward_attrs` is not given.
  const options::ForwardAttrsFilter* filter = nullptr;
  // The field that receives them; null when the type has no `attrs` field.
  const options::ForwardedField* field = nullptr;

  // A filter that selects something, and a field to receive it.
  bool will_forward_any() const { return filter != nullptr && !filter->is_empty() && field != nullptr; }

  // The field's pieces, each present when the field is.
  std::optional<forward::Declaration> as_declaration() const { return with_field<forward::Declaration>(); }
  forward::MatchArms as_match_arms() const { return forward::MatchArms{*this}; }
  std::optional<forward::ValuePopulator> as_value_populator() const { return with_field<forward::ValuePopulator>(); }
  std::optional<forward::Initializer> as_initializer() const { return with_field<forward::Initializer>(); }

 private:
  template <typename Piece>
  std::optional<Piece> with_field() const {
    if (!field) return std::nullopt;
    return Piece{*field};
  }
};

// An absent piece writes nothing.
template <typename Piece>
void to_tokens(TokenBuffer& out, const std::optional<Piece>& piece) {
  if (piece) piece->to_tokens(out);
}

}  // namespace quarvel::codegen
