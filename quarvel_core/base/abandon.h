// Abandoning an expansion: the few conditions that stop a derive outright
// instead of producing compile errors, and the engine's own consistency
// checks. The engine runs without C++ exceptions, so abandoning does not
// unwind: `abandon` records its message in the expansion running on this
// thread and returns, the caller goes on with a harmless value, and the
// entry that ran the expansion (`derive::run`) hands back the first
// message instead of the output. The bridge passes it over the C ABI and
// the Rust entry panics with it.
#pragma once

#include <optional>
#include <string>

namespace quarvel {

// Why the expansion running on this thread was abandoned. The entry that
// runs an expansion holds one for the call (they nest: the innermost
// records); it is the only state abandoning keeps, one per thread, so that
// expansions on several threads stay apart.
class AbandonScope {
 public:
  AbandonScope();
  ~AbandonScope();
  AbandonScope(const AbandonScope&) = delete;
  AbandonScope& operator=(const AbandonScope&) = delete;

  bool abandoned() const { return message_.has_value(); }
  // The first message recorded, if any.
  const std::optional<std::string>& message() const { return message_; }

 private:
  friend void abandon(std::string message);
  std::optional<std::string> message_;
  AbandonScope* outer_;
};

// Abandons the expansion running on this thread with `message`, unless it
// is already abandoned (the first message is the one reported). Returns:
// the caller goes on with a harmless value. Outside any expansion (a
// unit test calling a piece directly) it prints the message and aborts,
// as a failed assertion does.
void abandon(std::string message);

// Whether the expansion running on this thread has been abandoned.
bool abandoning();

}  // namespace quarvel
