#include "bridge/capi.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/abandon.h"
#include "derive/derive.h"

namespace {

// Owns everything a qv_output points at.
struct Owner {
  quarvel::tokens::TokenBuffer tokens;
  std::string abandon;
  bool abandoned = false;
};

void publish(Owner* owner, qv_output* out) {
  out->owner = owner;
  out->tokens = owner->tokens.tokens().data();
  out->token_count = owner->tokens.size();
  out->text = owner->tokens.text().data();
  out->text_len = owner->tokens.text().size();
  out->abandon = owner->abandoned ? owner->abandon.data() : nullptr;
  out->abandon_len = owner->abandon.size();
}

}  // namespace

extern "C" int32_t qv_expand(uint32_t derive, const void* tokens, size_t token_count,
                             const char* text, size_t text_len, qv_output* out) {
  *out = qv_output{};
  const std::optional<quarvel::derive::DeriveId> id = quarvel::derive::derive_numbered(derive);
  if (!id || token_count > UINT32_MAX || text_len > UINT32_MAX ||
      (token_count != 0 && tokens == nullptr) || (text_len != 0 && text == nullptr))
    return 2;
  // Nothing may unwind through this frame: every exception becomes either
  // an abandon message or, for a malformed buffer, an error code.
  Owner* owner = nullptr;
  try {
    owner = new Owner();
    quarvel::tokens::TokenBuffer input;
    if (!input.assign_wire(static_cast<const quarvel::tokens::Token*>(tokens), token_count, text,
                           text_len)) {
      delete owner;
      return 2;
    }
    try {
      owner->tokens = quarvel::derive::expand(*id, input);
    } catch (const quarvel::Abandon& a) {
      owner->tokens = quarvel::tokens::TokenBuffer();
      owner->abandon = a.message();
      owner->abandoned = true;
    }
    publish(owner, out);
    return owner->abandoned ? 1 : 0;
  } catch (...) {
    // Out of memory or an internal fault: report it as an abandon without
    // allocating more than a static message.
    delete owner;
    static const char kInternal[] = "quarvel internal error: the engine failed unexpectedly";
    out->abandon = kInternal;
    out->abandon_len = sizeof(kInternal) - 1;
    return 1;
  }
}

extern "C" int32_t qv_echo(const void* tokens, size_t token_count, const char* text,
                           size_t text_len, qv_output* out) {
  *out = qv_output{};
  if (token_count > UINT32_MAX || text_len > UINT32_MAX || (token_count != 0 && tokens == nullptr) ||
      (text_len != 0 && text == nullptr))
    return 2;
  try {
    auto* owner = new Owner();
    if (!owner->tokens.assign_wire(static_cast<const quarvel::tokens::Token*>(tokens), token_count, text,
                                   text_len)) {
      delete owner;
      return 2;
    }
    publish(owner, out);
    return 0;
  } catch (...) {
    return 2;
  }
}

extern "C" void qv_free_output(qv_output* out) {
  delete static_cast<Owner*>(out->owner);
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
