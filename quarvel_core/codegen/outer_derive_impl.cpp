#include "codegen/outer_derive_impl.h"

#include "base/abandon.h"
#include "codegen/template_values.h"

namespace quarvel::codegen {

OuterDeriveImpl::OuterDeriveImpl(const options::OuterFrom& options)
    : base_(TraitImpl::from_core(options.container)),
      attr_names_(&options.attributes),
      forward_attrs_(ForwardAttrs::from_options(options)),
      from_ident_(options.from_ident),
      ident_(options.ident ? &*options.ident : nullptr) {}

void OuterDeriveImpl::conversion(TokenBuffer& out, const QuoteArg& signature, const QuoteArg& ctor,
                                 const QuoteArg& magic_inits, const QuoteArg& supports_check) const {
  if (base_.data.is_struct() && base_.data.fields().style == ast::Style::Tuple)
    abandon(reads_newtypes_ ? "Multi-field tuples are not supported" : "Tuple structs are not supported");
  auto default_decl = piece([&](TokenBuffer& o) {
    if (from_ident_) {
      // The conversion is written at the `from_ident` key, which rustc
      // names when the type cannot be made from the identifier.
      const SpanId key = base_.default_expression ? base_.default_expression->span : SpanId::call_site();
      TokenBuffer from;
      quote_spanned(from, key, "::quarvel::export::From::from(#input.ident.clone())"_q,
                    {{"input", IdentText{param_name(), SpanId::call_site_located_at(key)}}});
      quote(o, "let __default: Self = #from;"_q, {{"from", from}});
    } else {
      base_.fallback_decl(o);
    }
  });
  quote(out,
        "#signature {"
        "  #declare_errors #grab_attrs #supports_check #require_fields #check_errors #default"
        "  ::quarvel::export::Ok(#ctor { #magic_inits #inits }) #post_transform"
        "}"_q,
        {{"signature", signature},
         {"declare_errors", base_.declare_errors()},
         {"grab_attrs", piece([&](TokenBuffer& o) { extractor(o); })},
         {"supports_check", supports_check},
         {"require_fields", piece([&](TokenBuffer& o) { base_.require_fields(o); })},
         {"check_errors", base_.check_errors()},
         {"default", default_decl},
         {"ctor", ctor},
         {"magic_inits", magic_inits},
         {"inits", piece([&](TokenBuffer& o) { base_.initializers(o); })},
         {"post_transform", piece([&](TokenBuffer& o) { base_.post_transform_call(o); })}});
}

void OuterDeriveImpl::write_self_impl(TokenBuffer& out, const Template& signature, const QuoteArg& magic_inits,
                                      const QuoteArg& supports_check) const {
  wrap(piece([&](TokenBuffer& o) {
         TokenBuffer head, ctor;
         quote(head, signature);
         quote(ctor, "Self"_q);
         conversion(o, head, ctor, magic_inits, supports_check);
       }),
       out);
}

void OuterDeriveImpl::magic_init(TokenBuffer& out, const syntax::Ident* field, const Template& value,
                                 const QuoteArg& convert) const {
  if (!field) return;
  TokenBuffer written;
  // The parameter is shown at the field too, so that the whole expression
  // is; it still resolves at the call site, where it is declared.
  quote_spanned(
      written, field->span(), value,
      {{"input", IdentText{param_name(), SpanId::call_site_located_at(field->span())}}, {"convert", convert}});
  quote(out, "#field: #value,"_q, {{"field", node_tokens(*field)}, {"value", written}});
}

}  // namespace quarvel::codegen
