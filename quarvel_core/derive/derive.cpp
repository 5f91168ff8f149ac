#include "derive/derive.h"

#include "base/abandon.h"
#include "error/error.h"
#include "codegen/from_attributes_impl.h"
#include "codegen/from_derive_impl.h"
#include "codegen/from_field.h"
#include "codegen/from_meta_impl.h"
#include "codegen/from_type_param.h"
#include "codegen/from_variant_impl.h"
#include "options/from_attributes.h"
#include "options/from_derive.h"
#include "options/from_field.h"
#include "options/from_meta_options.h"
#include "options/from_type_param.h"
#include "options/from_variant.h"
#include "syntax/compile_error.h"
#include "syntax/parser.h"

namespace quarvel {

namespace {

Expansion errors(Error error) {
  Expansion e;
  e.errors = std::move(error).to_parse_errors();
  e.tokens = render_compile_errors(e.errors);
  return e;
}

// A driver: the derive's options, then its impl, or every option error.
template <typename Options, typename Impl>
Expansion drive(const syntax::DeriveInput& input) {
  Result<Options> options = Options::make(input);
  if (!options) return errors(std::move(options).error());
  Expansion e;
  Impl::from_options(*options).to_tokens(e.tokens);
  return e;
}

}  // namespace

Expansion run(DeriveId derive, const TokenBuffer& input) {
  if (derive == DeriveId::FromMetaItem) {
    // The retired derive ignores its input.
    return errors(Error::custom("quarvel::FromMetaItem has been replaced by quarvel::FromMeta"));
  }
  ParseResult<syntax::DeriveInput> parsed = syntax::parse_derive_input(Cursor(input));
  // The input buffer outlives every node parsed from it: both live for
  // this call.
  if (!parsed) return errors(Error::from_parse_error(parsed.error()));
  switch (derive) {
    case DeriveId::FromMetaItem: break;
    case DeriveId::FromMeta: return drive<FromMetaOptions, codegen::FromMetaImpl>(*parsed);
    case DeriveId::FromAttributes: return drive<FromAttributesOptions, codegen::FromAttributesImpl>(*parsed);
    case DeriveId::FromDeriveInput: return drive<FdiOptions, codegen::FromDeriveInputImpl>(*parsed);
    case DeriveId::FromField: return drive<FromFieldOptions, codegen::FromFieldImpl>(*parsed);
    case DeriveId::FromTypeParam: return drive<FromTypeParamOptions, codegen::FromTypeParamImpl>(*parsed);
    case DeriveId::FromVariant: return drive<FromVariantOptions, codegen::FromVariantImpl>(*parsed);
  }
  abandon("unknown derive");
}

}  // namespace quarvel
