// HostResult<T>: a value or a HostError, for everything the host takes from outside (bridge
// calls, the settings file).
#pragma once

#include "core/result.h"
#include "src/host_error.h"

namespace lotto::host {

template <typename T>
using HostResult = lotto::Result<T, HostError>;

}  // namespace lotto::host
