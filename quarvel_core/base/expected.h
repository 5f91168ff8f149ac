// A value or an error, after LLVM's Expected. Fallible functions return it
// instead of throwing: user-input problems are values.
//
// A hand-written tagged union rather than std::variant: it is instantiated
// for nearly every function result in the engine, and the variant machinery
// costs several times more compile time per instantiation.
#pragma once

#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

namespace quarvel {

template <typename E>
struct Unexpected {
  E error;
};

template <typename E>
Unexpected<std::decay_t<E>> unexpected(E&& error) {
  return {std::forward<E>(error)};
}

template <typename T, typename E>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : has_value_(true) { ::new (&value_) T(std::move(value)); }
  template <typename U>
  Expected(Unexpected<U> error) : has_value_(false) {
    ::new (&error_) E(std::move(error.error));
  }
  Expected(const Expected& other) : has_value_(other.has_value_) {
    if (has_value_)
      ::new (&value_) T(other.value_);
    else
      ::new (&error_) E(other.error_);
  }
  Expected(Expected&& other) noexcept(std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_constructible_v<E>)
      : has_value_(other.has_value_) {
    if (has_value_)
      ::new (&value_) T(std::move(other.value_));
    else
      ::new (&error_) E(std::move(other.error_));
  }
  Expected& operator=(const Expected& other) {
    if (this != &other) {
      Expected copy(other);
      destroy();
      construct_from(std::move(copy));
    }
    return *this;
  }
  Expected& operator=(Expected&& other) noexcept(
      std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_constructible_v<E>) {
    if (this != &other) {
      destroy();
      construct_from(std::move(other));
    }
    return *this;
  }
  ~Expected() { destroy(); }

  bool has_value() const { return has_value_; }
  explicit operator bool() const { return has_value_; }

  // The value; reading it from an error is a bug that debug builds catch.
  T& value() & {
    assert(has_value_ && "Expected: value read from an error");
    return value_;
  }
  const T& value() const& {
    assert(has_value_ && "Expected: value read from an error");
    return value_;
  }
  T&& value() && {
    assert(has_value_ && "Expected: value read from an error");
    return std::move(value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The error; reading it from a value is a bug that debug builds catch.
  E& error() & {
    assert(!has_value_ && "Expected: error read from a value");
    return error_;
  }
  const E& error() const& {
    assert(!has_value_ && "Expected: error read from a value");
    return error_;
  }
  E&& error() && {
    assert(!has_value_ && "Expected: error read from a value");
    return std::move(error_);
  }

 private:
  void destroy() {
    if (has_value_)
      value_.~T();
    else
      error_.~E();
  }
  void construct_from(Expected&& other) {
    has_value_ = other.has_value_;
    if (has_value_)
      ::new (&value_) T(std::move(other.value_));
    else
      ::new (&error_) E(std::move(other.error_));
  }

  union {
    T value_;
    E error_;
  };
  bool has_value_;
};

// The error of a failed step, moved out to become the caller's own result:
//   if (!path) return propagate(path);
template <typename T, typename E>
Unexpected<E> propagate(Expected<T, E>& failed) {
  return {std::move(failed).error()};
}

}  // namespace quarvel
