// HostResult<T>: a value or a HostError, for everything the host takes from outside (bridge
// calls, the settings file).
#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "src/host_error.h"

namespace lotto::host {

template <typename T>
class [[nodiscard]] HostResult {
 public:
  HostResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  HostResult(HostError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const noexcept { return state_.index() == 0; }

  // Precondition: ok().
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }

  // Precondition: !ok().
  const HostError& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, HostError> state_;
};

}  // namespace lotto::host
