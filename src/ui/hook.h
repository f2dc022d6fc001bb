// A call a lower layer makes into a higher one (a window, a later
// subsystem): a std::function that does nothing while no layer has bound
// it.  Calling an unbound hook is the rule, not an error: a headless run
// has no windows, and a window clears what it bound when it goes.
//
// Only for calls without a result; a hook whose caller needs an answer
// stays a std::function, tested before it is called, so that the caller
// says what an unbound hook answers.
//
// HookBindings binds entries of the hook tables for one owner (a window)
// and clears them again when the owner goes, so that no binding outlives
// what it calls and no list of entries to clear is kept by hand.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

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

class HookBindings {
 public:
  HookBindings() = default;
  HookBindings(const HookBindings&) = delete;
  HookBindings& operator=(const HookBindings&) = delete;
  ~HookBindings() { Clear(); }

  // Sets the entry (a Hook or a std::function of a hook table, which must
  // outlive this) to f, and clears it when this goes.
  template <class Entry, class F>
  void Bind(Entry& entry, F&& f) {
    entry = std::forward<F>(f);
    clear_.push_back([&entry] { entry = nullptr; });
  }

  // Clears every entry bound here, the latest first.
  void Clear() {
    for (auto it = clear_.rbegin(); it != clear_.rend(); ++it) (*it)();
    clear_.clear();
  }

 private:
  std::vector<std::function<void()>> clear_;
};

}  // namespace qv
