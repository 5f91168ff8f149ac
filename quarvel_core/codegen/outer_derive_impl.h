// The impl writer of the five outer derives (`FromDeriveInput`,
// `FromField`, `FromVariant`, `FromTypeParam`, `FromAttributes`), from the
// options and their derive's row: the model of the impl made from the
// outer options, the attribute walk over the node, and the one conversion
// function they all write:
//
//   fn #method(#param: #param_type) -> ::quarvel::Result<Self> {
//     #declare_errors #grab_attrs #supports_check #require_fields #nested #check_errors #default
//     #values
//     ::quarvel::export::Ok(#ctor { #magic_inits #inits }) #post_transform
//   }
//
// or, for a newtype struct of a derive whose row says so, the inner type's
// conversion of the whole input.
#pragma once

#include "codegen/attrs_field.h"
#include "codegen/imports.h"
#include "codegen/quote.h"
#include "codegen/trait_impl.h"
#include "options/outer_derive_options.h"
#include "tokens/token.h"

namespace quarvel::codegen {

class OuterDeriveImpl {
 public:
  // Borrows from `options`.
  static OuterDeriveImpl from_options(const options::OuterDeriveOptions& options) { return OuterDeriveImpl(options); }

  // Writes the whole impl. A tuple struct other than a newtype read whole
  // stops the expansion: positional fields have no names to build the
  // value with. The options refuse it, so reaching it is the engine's own
  // fault.
  void to_tokens(TokenBuffer& out) const;

  // The walk over the node's attributes.
  void extractor(TokenBuffer& out) const;

 private:
  explicit OuterDeriveImpl(const options::OuterDeriveOptions& options);

  void conversion(TokenBuffer& out) const;
  // `let #field = __errors.handle(#value);` for each fallible magic field;
  // a field converted by the author's `with` under `supports` is
  // converted only when `__shape_ok`, which the shape check then sets.
  void nested_conversions(TokenBuffer& out) const;
  bool runs_only_on_supported_shape(size_t magic) const;
  bool any_runs_only_on_supported_shape() const;
  // The magic fields' entries of the struct literal, in the row's order:
  // `#field: #value,`, or the local of a fallible one.
  void magic_inits(TokenBuffer& out) const;
  // A magic field's value, written at the field's identifier, so that a
  // field of the wrong type is reported at the user's field; `#input` in it
  // is the parameter, resolved at the call site, and `#convert` the field's
  // `with` or the row's conversion, which keep their own spans.
  TokenBuffer magic_value(const options::MagicField& magic, const options::ForwardedField& field) const;
  void supports_check(TokenBuffer& out) const;
  void default_decl(TokenBuffer& out) const;

  const options::DeriveRow& row_;
  const options::OuterDeriveOptions& options_;
  TraitImpl base_;
  ForwardAttrs forward_attrs_;
};

}  // namespace quarvel::codegen
