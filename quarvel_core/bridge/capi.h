/* The C boundary between the Rust bridge and the engine. Token records are
 * the 16-byte `Token` of tokens/token.h, laid out identically on both sides
 * (`#[repr(C)] struct WireToken`). The input is borrowed for the call; the
 * output is allocated here and handed back to qv_free_output. */
#ifndef QUARVEL_BRIDGE_CAPI_H
#define QUARVEL_BRIDGE_CAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qv_output {
  const void* tokens; /* Token records */
  size_t token_count;
  const char* text; /* text arena the records point into */
  size_t text_len;
  const char* abandon; /* set when the expansion was abandoned */
  size_t abandon_len;
  void* owner; /* engine-side storage, released by qv_free_output */
} qv_output;

/* Runs derive number `derive` on the input. Returns 0 with tokens, 1 when the
 * expansion was abandoned (the message in `abandon`), 2 for an input buffer
 * that is malformed. Nothing unwinds out of it. */
int32_t qv_expand(uint32_t derive, const void* tokens, size_t token_count, const char* text, size_t text_len,
                  qv_output* out);

/* Copies the input to the output unchanged, through the engine's own token
 * buffer: the bare round trip, for tests and benchmarks. */
int32_t qv_echo(const void* tokens, size_t token_count, const char* text, size_t text_len, qv_output* out);

/* The trait name of derive number `derive` (not NUL-terminated; its length
 * in `len`), or NULL for a number that names no derive: the bridge's tests
 * check their numbering against it. */
const char* qv_derive_name(uint32_t derive, size_t* len);

/* The size in bytes of one token record, the engine's `sizeof(Token)`: the
 * bridge's tests check that its `WireToken` has the same. */
size_t qv_token_size(void);

/* Releases what qv_expand stored in `out`. Safe on a zeroed output. */
void qv_free_output(qv_output* out);

#ifdef __cplusplus
}
#endif

#endif
