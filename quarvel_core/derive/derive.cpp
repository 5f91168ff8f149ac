#include "derive/derive.h"

#include "base/abandon.h"
#include "codegen/from_attributes_impl.h"
#include "codegen/from_derive_impl.h"
#include "codegen/from_field.h"
#include "codegen/from_meta_impl.h"
#include "codegen/from_type_param.h"
#include "codegen/from_variant_impl.h"
#include "error/error.h"
#include "options/from_attributes.h"
#include "options/from_derive.h"
#include "options/from_field.h"
#include "options/from_meta_options.h"
#include "options/from_type_param.h"
#include "options/from_variant.h"
#include "syntax/compile_error.h"
#include "syntax/parser.h"

namespace quarvel::derive {

namespace {

Expansion errors(Error error) {
  Expansion e;
  e.errors = std::move(error).to_parse_errors();
  e.tokens = render_compile_errors(e.errors);
  return e;
}

// The generated code is some twenty times the size of its input: the
// output buffer is reserved once for that, so that it is not copied over
// and over as it grows.
constexpr size_t kOutputPerInput = 24;

// A driver: the derive's options, then its impl, or every option error.
template <typename Options, typename Impl>
Expansion drive(const syntax::DeriveInput& input) {
  Result<Options> options = Options::make(input);
  if (!options) return errors(std::move(options).error());
  Expansion e;
  const TokenBuffer& tokens = *input.range.buffer;
  e.tokens.reserve(kOutputPerInput * tokens.size() + 256, kOutputPerInput * tokens.text().size() + 1024);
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
    case DeriveId::FromMeta: return drive<options::FromMetaOptions, codegen::FromMetaImpl>(*parsed);
    case DeriveId::FromAttributes: return drive<options::FromAttributesOptions, codegen::FromAttributesImpl>(*parsed);
    case DeriveId::FromDeriveInput: return drive<options::FdiOptions, codegen::FromDeriveInputImpl>(*parsed);
    case DeriveId::FromField: return drive<options::FromFieldOptions, codegen::FromFieldImpl>(*parsed);
    case DeriveId::FromTypeParam: return drive<options::FromTypeParamOptions, codegen::FromTypeParamImpl>(*parsed);
    case DeriveId::FromVariant: return drive<options::FromVariantOptions, codegen::FromVariantImpl>(*parsed);
  }
  abandon("unknown derive");
}

}  // namespace quarvel::derive
