// Gathers the errors of a piece of work that reports every problem it
// finds. An accumulator must be finished (`finish`, `finish_with` or
// `into_inner`). A dropped, unfinished one would lose its errors: a bug in
// the engine, never reachable from input, that debug builds catch (as
// LLVM's Expected asserts when its error is dropped unchecked): the
// expansion is abandoned with the count of lost errors, which the Rust
// entry reports as a panic.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/abandon.h"
#include "error/error.h"
#include "error/imports.h"

namespace quarvel::error {

class Accumulator {
 public:
  Accumulator() : errors_(std::vector<Error>{}) {}
  // The moved-from accumulator is defused.
  Accumulator(Accumulator&& other) noexcept : errors_(std::exchange(other.errors_, std::nullopt)) {}
  Accumulator& operator=(Accumulator&&) = delete;
  Accumulator(const Accumulator&) = delete;
  Accumulator& operator=(const Accumulator&) = delete;

  // Silent in an abandoned expansion, which leaves the accumulators it was
  // filling unfinished.
  ~Accumulator() {
#ifndef NDEBUG
    if (errors_ && !abandoning()) dropped_unfinished(errors_->size());
#endif
  }

  void push(Error error) { list().push_back(std::move(error)); }

  // The value of a success; a failure's error is pushed and none comes back.
  template <typename T>
  std::optional<T> handle(Result<T> result) {
    if (result) return std::move(result).value();
    push(std::move(result).error());
    return std::nullopt;
  }

  // Success with `value` when nothing was pushed, else the pushed errors as
  // one (`Error::multiple`, in push order).
  template <typename T>
  Result<T> finish_with(T value) && {
    std::vector<Error> errors = take();
    if (errors.empty()) return value;
    return fail(Error::multiple(std::move(errors)));
  }
  Result<std::monostate> finish() && { return std::move(*this).finish_with(std::monostate{}); }

  // The raw list; the accumulator is defused.
  std::vector<Error> into_inner() && { return take(); }

  // The number of entries pushed so far.
  size_t size() const { return errors_ ? errors_->size() : 0; }

 private:
  std::vector<Error>& list() {
    if (!errors_) {
      abandon("quarvel internal error: Accumulator accessed after defuse");
      errors_.emplace();
    }
    return *errors_;
  }
  static void dropped_unfinished(size_t lost) {
    std::string message = "quarvel::error::Accumulator dropped without being finished";
    if (lost != 0) message += ". " + std::to_string(lost) + " errors were lost.";
    abandon(std::move(message));
  }
  std::vector<Error> take() {
    std::vector<Error> errors = std::move(list());
    errors_.reset();
    return errors;
  }

  std::optional<std::vector<Error>> errors_;
};

inline Accumulator Error::accumulator() { return Accumulator(); }

}  // namespace quarvel::error
