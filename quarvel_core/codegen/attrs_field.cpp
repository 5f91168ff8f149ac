#include "codegen/attrs_field.h"

#include <string>
#include <vector>

#include "codegen/template_values.h"

namespace quarvel::codegen {

TokenBuffer name_pattern(const PathList& paths) {
  const std::vector<std::string> names = paths.to_strings();
  std::vector<StrLit> lits;
  lits.reserve(names.size());
  for (const std::string& name : names) lits.push_back(StrLit{name});
  TokenBuffer out;
  join(out, lits, "|"_q);
  return out;
}

namespace forward {

void Declaration::to_tokens(TokenBuffer& out) const {
  quote(out,
        "let mut __fwd_attrs: ::quarvel::export::Vec<::quarvel::export::syn::Attribute> = vec![];"
        "let mut #fwd: ::quarvel::export::Option<_> = None;"_q,
        {{"fwd", node_tokens(field.ident)}});
}

void MatchArms::to_tokens(TokenBuffer& out) const {
  // Also covers a null filter, so the code below may dereference it.
  if (!attrs.will_forward_any()) {
    quote(out, "_ => continue"_q);
    return;
  }
  if (attrs.filter->is_all()) {
    quote(out, "_ => __fwd_attrs.push(__attr.clone())"_q);
    return;
  }
  // The closing `_` arm is required: a Rust match on a string must be exhaustive.
  quote(out, "#names => __fwd_attrs.push(__attr.clone()), _ => continue,"_q,
        {{"names", name_pattern(attrs.filter->paths())}});
}

void ValuePopulator::to_tokens(TokenBuffer& out) const {
  TokenBuffer value;
  if (field.with) {
    // The call owns a type error of the user's function; the locals are
    // only shown there and resolve at the call site, where they are
    // declared.
    const SpanId span = field.with->node.span_start();
    const SpanId local = SpanId::call_site_located_at(span);
    quote_spanned(value, span, "#errors.handle(#path(#fwd))"_q,
                  {{"errors", IdentText{"__errors", local}},
                   {"path", node_tokens(field.with->node)},
                   {"fwd", IdentText{"__fwd_attrs", local}}});
  } else {
    quote(value, "::quarvel::export::Some(__fwd_attrs)"_q);
  }
  quote(out, "#fwd = #value;"_q, {{"fwd", node_tokens(field.ident)}, {"value", value}});
}

// The `expect` relies on `__errors` having been finished first, as a failed `with` leaves None.
void Initializer::to_tokens(TokenBuffer& out) const {
  // Written at the field, so that a field whose type does not take the
  // list is reported there.
  quote_spanned(out, field.ident.span(), "#fwd: #fwd.expect(\"Errors were already checked\"),"_q,
                {{"fwd", node_tokens(field.ident)}});
}

}  // namespace forward

}  // namespace quarvel::codegen
