// A call a lower layer makes into a higher one (a window, a later
// subsystem): a std::function that does nothing while no layer has bound
// it.  Calling an unbound hook is the rule, not an error: a headless run
// has no windows, and a window clears what it bound when it goes.
//
// Only for calls without a result; a hook whose caller needs an answer
// stays a std::function, tested before it is called, so that the caller
// says what an unbound hook answers.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace qv {

template <class Signature>
class Hook;

template <class... Args>
class Hook<void(Args...)> {
 public:
  Hook() = default;
  Hook(std::nullptr_t) {}  // unbound
  // Any callable taking Args (a lambda, a function, a std::function; an
  // empty std::function or a null function pointer leaves it unbound).
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Hook> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<F&, Args...>>>
  Hook(F&& f) : f_(std::forward<F>(f)) {}  // NOLINT: bound by plain assignment

  // Calls the bound procedure; nothing when unbound.
  void operator()(Args... args) const {
    if (f_) f_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(f_); }
  // The bound procedure when it is a T (as std::function::target).
  template <class T>
  const T* target() const {
    return f_.template target<T>();
  }

 private:
  std::function<void(Args...)> f_;
};

}  // namespace qv
