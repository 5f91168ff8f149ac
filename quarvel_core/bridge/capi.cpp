#include "bridge/capi.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "derive/derive.h"

namespace {

// Owns everything a qv_output points at. It is held by a unique_ptr until
// `publish` hands it to the output, and taken back by qv_free_output, so
// every early return releases it.
struct Owner {
  quarvel::tokens::TokenBuffer tokens;
  std::string abandon;
  bool abandoned = false;
};

void publish(std::unique_ptr<Owner> held, qv_output* out) {
  Owner* owner = held.release();
  out->owner = owner;
  out->tokens = owner->tokens.tokens().data();
  out->token_count = owner->tokens.size();
  out->text = owner->tokens.text().data();
  out->text_len = owner->tokens.text().size();
  out->abandon = owner->abandoned ? owner->abandon.data() : nullptr;
  out->abandon_len = owner->abandon.size();
}

}  // namespace

extern "C" int32_t qv_expand(uint32_t derive, const void* tokens, size_t token_count, const char* text, size_t text_len,
                             qv_output* out) {
  *out = qv_output{};
  const std::optional<quarvel::derive::DeriveId> id = quarvel::derive::derive_numbered(derive);
  if (!id || token_count > UINT32_MAX || text_len > UINT32_MAX || (token_count != 0 && tokens == nullptr) ||
      (text_len != 0 && text == nullptr))
    return 2;
  // The engine runs without exceptions: an abandoned expansion comes back
  // from the run as its message, and running out of memory ends the
  // process, as it does in Rust.
  auto owner = std::make_unique<Owner>();
  quarvel::tokens::TokenBuffer input;
  if (!input.assign_wire(static_cast<const quarvel::tokens::Token*>(tokens), token_count, text, text_len)) return 2;
  quarvel::derive::Expansion expansion = quarvel::derive::run(*id, input);
  if (expansion.abandoned) {
    owner->abandon = std::move(*expansion.abandoned);
    owner->abandoned = true;
  } else {
    owner->tokens = std::move(expansion.tokens);
  }
  const bool abandoned = owner->abandoned;
  publish(std::move(owner), out);
  return abandoned ? 1 : 0;
}

extern "C" int32_t qv_echo(const void* tokens, size_t token_count, const char* text, size_t text_len, qv_output* out) {
  *out = qv_output{};
  if (token_count > UINT32_MAX || text_len > UINT32_MAX || (token_count != 0 && tokens == nullptr) ||
      (text_len != 0 && text == nullptr))
    return 2;
  auto owner = std::make_unique<Owner>();
  if (!owner->tokens.assign_wire(static_cast<const quarvel::tokens::Token*>(tokens), token_count, text, text_len))
    return 2;
  publish(std::move(owner), out);
  return 0;
}

// The record's layout, as tokens/token.h documents it and the bridge's
// `#[repr(C)] struct WireToken` repeats it field for field.
static_assert(offsetof(quarvel::tokens::Token, kind) == 0 && offsetof(quarvel::tokens::Token, flags) == 1 &&
              offsetof(quarvel::tokens::Token, reserved) == 2 && offsetof(quarvel::tokens::Token, span) == 4 &&
              offsetof(quarvel::tokens::Token, a) == 8 && offsetof(quarvel::tokens::Token, b) == 12 &&
              sizeof(quarvel::tokens::Token) == 16);

extern "C" size_t qv_token_size(void) { return sizeof(quarvel::tokens::Token); }

extern "C" void qv_free_output(qv_output* out) {
  // Taken back into a unique_ptr, which releases it.
  std::unique_ptr<Owner> owner(static_cast<Owner*>(out->owner));
  *out = qv_output{};
}

extern "C" const char* qv_derive_name(uint32_t derive, size_t* len) {
  const std::optional<quarvel::derive::DeriveId> id = quarvel::derive::derive_numbered(derive);
  if (!id) {
    *len = 0;
    return nullptr;
  }
  const std::string_view name = quarvel::derive::derive_name(*id);
  *len = name.size();
  return name.data();
}
