#include "options/framework.h"

#include "syntax/node_text.h"

namespace quarvel::options {

namespace {

// The author's mistake is named as the node is written.
Error unparsable(const std::string& rendering) { return Error::custom("Wasn't able to parse: `" + rendering + "`"); }

}  // namespace

std::vector<NestedMeta> helper_attribute_items(const syntax::Attribute& attr, Accumulator& errors) {
  if (attr.meta.kind != syntax::MetaKind::List) {
    errors.push(unparsable(syntax::debug_string(attr.meta)).with_span(attr.meta));
    return {};
  }
  return NestedMeta::parse_meta_list_into(cursor_of(attr.meta.tokens), errors);
}

Error literal_item(const NestedMeta& item) {
  return unparsable(syntax::debug_string(item.lit())).with_span(item.lit());
}

Result<Unit> refuse_variant(const syntax::Variant& variant) {
  return fail(Error::unsupported_format("enum variant").with_span(variant));
}

}  // namespace quarvel::options
