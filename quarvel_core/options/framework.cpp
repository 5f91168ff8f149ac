#include "options/framework.h"

#include "base/abandon.h"
#include "syntax/node_text.h"

namespace quarvel::options {

namespace {

[[noreturn]] void abandon_unparsable(const std::string& rendering) {
  abandon("Wasn't able to parse: `" + rendering + "`");
}

}  // namespace

std::vector<NestedMeta> helper_attribute_items(const syntax::Attribute& attr, Accumulator& errors) {
  if (attr.meta.kind != syntax::MetaKind::List) abandon_unparsable(syntax::debug_string(attr.meta));
  return NestedMeta::parse_meta_list_into(cursor_of(attr.meta.tokens), errors);
}

void abandon_literal_item(const NestedMeta& item) { abandon_unparsable(syntax::debug_string(item.lit())); }

Result<Unit> refuse_variant(const syntax::Variant& variant) {
  return fail(Error::unsupported_format("enum variant").with_span(variant));
}

}  // namespace quarvel::options
