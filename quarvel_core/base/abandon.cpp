/*
 * Links each thread's live scopes into a stack through outer_; abandon writes to the top one.
 */
#include "base/abandon.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quarvel {

namespace {

thread_local AbandonScope* innermost = nullptr;

}  // namespace

AbandonScope::AbandonScope() : outer_(innermost) { innermost = this; }

// Scopes must end in reverse order of construction, or innermost can point at a destroyed one.
AbandonScope::~AbandonScope() { innermost = outer_; }

void abandon(std::string message) {
  if (!innermost) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
  }
  if (!innermost->message_) innermost->message_ = std::move(message);
}

bool abandoning() { return innermost && innermost->abandoned(); }

}  // namespace quarvel
