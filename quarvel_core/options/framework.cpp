#include "options/framework.h"

#include "base/abandon.h"
#include "syntax/node_text.h"

namespace quarvel::options {

namespace {

void abandon_unparsable(const std::string& rendering) { abandon("Wasn't able to parse: `" + rendering + "`"); }

}  // namespace

Result<std::vector<NestedMeta>> helper_attribute_items(const syntax::Attribute& attr) {
  if (attr.meta.kind != syntax::MetaKind::List) {
    abandon_unparsable(syntax::debug_string(attr.meta));
    return std::vector<NestedMeta>{};
  }
  ParseResult<std::vector<NestedMeta>> items = NestedMeta::parse_meta_list(cursor_of(attr.meta.tokens));
  if (!items) return fail(Error::from_parse_error(items.error()));
  return std::move(*items);
}

void abandon_literal_item(const NestedMeta& item) { abandon_unparsable(syntax::debug_string(item.lit())); }

Result<Unit> refuse_variant(const syntax::Variant& variant) {
  return fail(Error::unsupported_format("enum variant").with_span(variant));
}

}  // namespace quarvel::options
