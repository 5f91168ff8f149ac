// The generator of `impl ::quarvel::FromMeta`: by the shape of the type, a
// word conversion (unit struct), a delegation to the inner type (newtype
// struct), a list conversion of the named fields, or the string and list
// conversions of an enum; plus the optional `from_word` and `from_none`
// overrides.
#pragma once

#include <optional>

#include "codegen/imports.h"
#include "codegen/outer_from_impl.h"
#include "codegen/trait_impl.h"
#include "tokens/token.h"

namespace quarvel::options {
struct FromMetaOptions;
}

namespace quarvel::codegen {

// A callable ready to be written: its tokens and the span its override
// method is written with.
struct CallableTokens {
  TokenBuffer tokens;
  SpanId span = SpanId::call_site();
};

class FromMetaImpl {
 public:
  // `from_word` is the effective word handler (the key, or the closure of a
  // `word` variant); `from_none` the key as written.
  FromMetaImpl(TraitImpl base, std::optional<CallableTokens> from_word, std::optional<CallableTokens> from_none)
      : base_(std::move(base)), from_word_(std::move(from_word)), from_none_(std::move(from_none)) {}

  // The generator of the derive's options, borrowing from them.
  static FromMetaImpl from_options(const options::FromMetaOptions& options);

  // Writes the whole impl. A tuple struct of other than one field, or an
  // enum with a tuple variant of other than one field, abandons: the
  // options refuse both, so reaching them is the engine's own fault.
  void to_tokens(TokenBuffer& out) const;

 private:
  void overrides(TokenBuffer& out) const;
  void struct_body(TokenBuffer& out) const;
  void enum_body(TokenBuffer& out) const;

  TraitImpl base_;
  std::optional<CallableTokens> from_word_;
  std::optional<CallableTokens> from_none_;
};

}  // namespace quarvel::codegen
