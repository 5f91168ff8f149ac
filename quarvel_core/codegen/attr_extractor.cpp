#include "codegen/attr_extractor.h"

#include "codegen/template_values.h"

namespace quarvel::codegen {

void extractor(TokenBuffer& out, const AttributeWalk& walk) {
  const ForwardAttrs& forwarding = walk.forward_attrs;
  auto declarations = piece([&](TokenBuffer& o) {
    walk.local_declarations.write(o, SpanId::call_site());
    to_tokens(o, forwarding.as_declaration());
  });
  auto populator = piece([&](TokenBuffer& o) { to_tokens(o, forwarding.as_value_populator()); });
  const bool parse = !walk.attr_names.empty();
  if (!parse && !forwarding.will_forward_any()) {
    // Nothing to read and nothing to forward: no attribute is looked at.
    quote(out, "#declarations #populator"_q, {{"declarations", declarations}, {"populator", populator}});
    return;
  }
  auto parse_handled = piece([&](TokenBuffer& o) {
    if (!parse) return;
    quote(o,
          "#names => {"
          "  match ::quarvel::util::parse_attribute_to_meta_list(__attr) {"
          "    ::quarvel::export::Ok(__data) => {"
          "      let __items = &::quarvel::export::NestedMeta::parse_meta_list_into(__data.tokens, &mut __errors);"
          "      if __items.is_empty() { continue; }"
          "      #core_loop"
          "    }"
          "    ::quarvel::export::Err(__err) => { __errors.push(__err); }"
          "  }"
          "}"_q,
          {{"names", name_pattern(walk.attr_names)}, {"core_loop", walk.core_loop}});
  });
  // An attribute's name is compared as `path_to_string` gives it, the text
  // the names above were made with, so `my::attr` and `r#type` match too.
  quote(out,
        "#declarations "
        "for __attr in #attrs {"
        "  match ::quarvel::util::path_to_string(__attr.path()).as_str() {"
        "    #parse_handled"
        "    #forward_unhandled"
        "  }"
        "}"
        "#populator"_q,
        {{"declarations", declarations},
         {"attrs", walk.attrs},
         {"parse_handled", parse_handled},
         {"forward_unhandled", forwarding.as_match_arms()},
         {"populator", populator}});
}

}  // namespace quarvel::codegen
