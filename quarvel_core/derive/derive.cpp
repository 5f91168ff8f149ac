#include "derive/derive.h"

#include "base/abandon.h"
#include "codegen/from_meta_impl.h"
#include "codegen/outer_derive_impl.h"
#include "codegen/outer_from_impl.h"
#include "error/error.h"
#include "options/from_meta_options.h"
#include "options/outer_derive_options.h"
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

// A driver: the derive's options, then its impl; or every option error,
// with a stand-in impl of the trait beside them, so that no use of the
// trait adds errors of its own.
template <typename Impl, typename Options>
Expansion drive(const options::DeriveRow& row, const syntax::DeriveInput& input, Result<Options> options) {
  if (!options) {
    Expansion e = errors(std::move(options).error());
    codegen::stand_in_impl(row, input, e.tokens);
    return e;
  }
  Expansion e;
  const TokenBuffer& tokens = *input.range.buffer;
  e.tokens.reserve(kOutputPerInput * tokens.size() + 256, kOutputPerInput * tokens.text().size() + 1024);
  Impl::from_options(*options).to_tokens(e.tokens);
  return e;
}

Expansion run_stages(DeriveId derive, const TokenBuffer& input) {
  const options::DeriveRow& row = options::derive_row(derive);
  if (row.input == options::DeriveInputKind::Retired) {
    // The retired derive ignores its input.
    return errors(Error::custom("quarvel::FromMetaItem has been replaced by quarvel::FromMeta"));
  }
  ParseResult<syntax::DeriveInput> parsed = syntax::parse_derive_input(Cursor(input));
  // The input buffer outlives every node parsed from it: both live for
  // this call.
  if (!parsed) return errors(Error::from_parse_error(parsed.error()));
  if (row.input == options::DeriveInputKind::MetaItem)
    return drive<codegen::FromMetaImpl>(row, *parsed, options::FromMetaOptions::make(*parsed));
  return drive<codegen::OuterDeriveImpl>(row, *parsed, options::OuterDeriveOptions::make(row, *parsed));
}

}  // namespace

Expansion run(DeriveId derive, const TokenBuffer& input) {
  AbandonScope scope;
  Expansion e = run_stages(derive, input);
  if (!scope.abandoned()) return e;
  // What the stages wrote after abandoning is not an expansion.
  Expansion abandoned;
  abandoned.abandoned = scope.message();
  return abandoned;
}

}  // namespace quarvel::derive
