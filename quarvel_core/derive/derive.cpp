#include "derive/derive.h"

#include <string>

#include "base/abandon.h"
#include "error/error.h"
#include "syntax/compile_error.h"

namespace quarvel {

namespace {

Expansion errors(Error error) {
  Expansion e;
  e.errors = std::move(error).to_parse_errors();
  e.tokens = render_compile_errors(e.errors);
  return e;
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

Expansion run(DeriveId derive, const TokenBuffer& input) {
  (void)input;
  switch (derive) {
    case DeriveId::FromMetaItem:
      // The retired derive ignores its input.
      return errors(Error::custom("quarvel::FromMetaItem has been replaced by quarvel::FromMeta"));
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
