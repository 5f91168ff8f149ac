// What the generators of the five outer derives (`FromDeriveInput`,
// `FromField`, `FromVariant`, `FromTypeParam`, `FromAttributes`) share:
// the model of the impl made from the outer options, the attribute walk
// over the node, and the one conversion function they all write:
//
//   fn from_x(#param: &Node) -> ::quarvel::Result<Self> {
//     #declare_errors #grab_attrs #supports_check #require_fields #check_errors #default
//     ::quarvel::export::Ok(#ctor { #magic_inits #inits }) #post_transform
//   }
#pragma once

#include <string_view>

#include "codegen/attr_extractor.h"
#include "codegen/outer_from_impl.h"
#include "codegen/quote.h"
#include "codegen/trait_impl.h"
#include "options/outer_from.h"

namespace quarvel::codegen {

class OuterDeriveImpl : public OuterFromImpl, public ExtractAttribute {
 public:
  // Borrows from `options`.
  explicit OuterDeriveImpl(const options::OuterFrom& options);

  // The fields are read with FromMeta, whatever the trait.
  std::string_view trait_bound() const override { return "::quarvel::FromMeta"; }
  const TraitImpl& base() const override { return base_; }

  const PathList& attr_names() const override { return *attr_names_; }
  const ForwardAttrs& forward_attrs() const override { return forward_attrs_; }
  void core_loop(TokenBuffer& out) const override { base_.core_loop(out); }
  void local_declarations(TokenBuffer& out) const override { base_.local_declarations(out); }

 protected:
  // The conversion function headed `signature`; `supports_check` and the
  // magic fields' entries `magic_inits` may be empty. Positional fields
  // have no names to build the value with: a tuple struct stops the
  // expansion, with "Multi-field tuples are not supported" where a newtype
  // is read whole and "Tuple structs are not supported" elsewhere.
  void conversion(TokenBuffer& out, const QuoteArg& signature, const QuoteArg& ctor, const QuoteArg& magic_inits,
                  const QuoteArg& supports_check = TokenBuffer()) const;

  // The impl of a derive whose value is built as `Self { ... }` (the
  // node's own derives: FromField, FromVariant, FromTypeParam): the
  // conversion function headed `signature`, wrapped.
  void write_self_impl(TokenBuffer& out, const Template& signature, const QuoteArg& magic_inits,
                       const QuoteArg& supports_check = TokenBuffer()) const;

  // `#field: #value,` when the magic field is present. `value` is a
  // template written at the field's identifier, so that a field of the
  // wrong type is reported at the user's field; `#input` in it is the
  // parameter, resolved at the call site, and `#convert` the tokens given,
  // which keep their own spans.
  void magic_init(TokenBuffer& out, const syntax::Ident* field, const Template& value,
                  const QuoteArg& convert = TokenBuffer()) const;

  // The entry of the forwarded attributes, when there is an `attrs` field.
  void attrs_init(TokenBuffer& out) const { to_tokens(out, forward_attrs_.as_initializer()); }

  TraitImpl base_;
  const PathList* attr_names_;
  ForwardAttrs forward_attrs_;
  // With `from_ident`, the container default is the type made from the
  // node's identifier.
  bool from_ident_;
  // The magic `ident` field.
  const syntax::Ident* ident_;
  // A newtype struct hands the whole node to its inner type.
  bool reads_newtypes_ = false;
};

}  // namespace quarvel::codegen
