// Abandoning an expansion: the few conditions that stop a derive outright
// instead of producing compile errors. The exception is caught at the C
// boundary and turned into a panic in the Rust entry carrying the message.
#pragma once

#include <string>
#include <utility>

namespace quarvel {

class Abandon {
 public:
  explicit Abandon(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// Throws Abandon; never returns.
[[noreturn]] inline void abandon(std::string message) { throw Abandon(std::move(message)); }

}  // namespace quarvel
