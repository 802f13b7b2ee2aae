// Outcome<T, E>: a value or an error of the service's own kind (core calls return lotto::Result
// with the core's Error).
#pragma once

#include "core/result.h"

namespace lotto::service {

template <typename T, typename E>
using Outcome = lotto::Result<T, E>;

}  // namespace lotto::service
