// A non-owning reference to a callable, for parameters that are only called
// during the call that receives them (a filter, a predicate). Two words, no
// allocation, and none of <functional>'s compile-time weight, which every
// unit including the header would pay.
//
// It must not outlive the callable it refers to: take it as a parameter,
// never store it.
#pragma once

#include <type_traits>
#include <utility>

namespace quarvel {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
 public:
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& f)  // implicit: a lambda is passed where a FunctionRef is taken
      : object_(const_cast<void*>(static_cast<const void*>(&f))), call_(&invoke<std::remove_reference_t<F>>) {}

  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  template <typename F>
  static R invoke(void* object, Args... args) {
    if constexpr (std::is_void_v<R>)
      (*static_cast<F*>(object))(std::forward<Args>(args)...);
    else
      return (*static_cast<F*>(object))(std::forward<Args>(args)...);
  }

  void* object_;
  R (*call_)(void*, Args...);
};

}  // namespace quarvel
