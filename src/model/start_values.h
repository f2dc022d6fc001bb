// Program-wide values put back to their start values: each variable's
// start value is written once, in its definition, and a reset restores
// the copies taken when the program started.
#pragma once

#include <tuple>

namespace qv {

// Holds references to a set of program-wide variables and a copy of the
// values they held when it was built.  Build it at namespace scope after
// the variables' definitions in the same file (their initialisers have then
// run, and nothing has changed them yet).
template <class... T>
class StartValues {
 public:
  explicit StartValues(T&... vars) : vars_(vars...), start_(vars...) {}

  // Every variable back to its start value.
  void Restore() { vars_ = start_; }

 private:
  std::tuple<T&...> vars_;
  std::tuple<T...> start_;
};

}  // namespace qv
