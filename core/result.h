// Result<T, E>: a value or an error (the core's Error unless a layer names its own), for every
// call that crosses a boundary (WebAssembly, the command line, HTTP, the bridge). std::expected is
// C++23; this is the small subset we need.
#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "core/error.h"

namespace lotto {

template <typename T, typename E = Error>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // Precondition: ok().
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  const T& operator*() const& { return value(); }
  // By value on temporaries, so `for (x : *f())` does not iterate a destroyed Result.
  T operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }

  // Precondition: !ok().
  const E& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, E> state_;
};

// Runs f() and turns a LottoError it throws into an Error; used where building blocks that throw
// meet a Result boundary.
template <typename F>
auto catchLottoError(F&& f) -> Result<decltype(f())> {
  try {
    return f();
  } catch (const LottoError& e) {
    return e.toError();
  }
}

}  // namespace lotto
