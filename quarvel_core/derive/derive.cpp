#include "derive/derive.h"

#include <string>

#include "base/abandon.h"

namespace quarvel {

namespace {

// `::core::compile_error! { "message" }` at the call site.
TokenBuffer call_site_error(std::string_view message) {
  TokenBuffer out;
  const SpanId site = SpanId::call_site();
  out.push_punct(':', Spacing::Joint, site);
  out.push_punct(':', Spacing::Alone, site);
  out.push_ident("core", site);
  out.push_punct(':', Spacing::Joint, site);
  out.push_punct(':', Spacing::Alone, site);
  out.push_ident("compile_error", site);
  out.push_punct('!', Spacing::Alone, site);
  TokenIndex open = out.open_group(Delimiter::Brace, site, site);
  std::string literal = "\"";
  for (char c : message) {
    if (c == '"' || c == '\\') literal.push_back('\\');
    literal.push_back(c);
  }
  literal.push_back('"');
  out.push_literal(literal, site);
  out.close_group(open, site);
  return out;
}

const char* derive_name(DeriveId derive) {
  switch (derive) {
    case DeriveId::FromMeta: return "FromMeta";
    case DeriveId::FromMetaItem: return "FromMetaItem";
    case DeriveId::FromAttributes: return "FromAttributes";
    case DeriveId::FromDeriveInput: return "FromDeriveInput";
    case DeriveId::FromField: return "FromField";
    case DeriveId::FromTypeParam: return "FromTypeParam";
    case DeriveId::FromVariant: return "FromVariant";
  }
  return "unknown";
}

}  // namespace

TokenBuffer expand(DeriveId derive, const TokenBuffer& input) {
  (void)input;
  switch (derive) {
    case DeriveId::FromMetaItem:
      // The retired derive ignores its input.
      return call_site_error("quarvel::FromMetaItem has been replaced by quarvel::FromMeta");
    case DeriveId::FromMeta:
    case DeriveId::FromAttributes:
    case DeriveId::FromDeriveInput:
    case DeriveId::FromField:
    case DeriveId::FromTypeParam:
    case DeriveId::FromVariant:
      abandon(std::string("quarvel::") + derive_name(derive) + " is not built yet");
  }
  abandon("unknown derive");
}

}  // namespace quarvel
