// Runs one job on a thread of its own with a stack of a given size, and waits for it.
#pragma once

#include <cstddef>
#include <functional>

namespace lotto::host {

inline constexpr std::size_t kStartupStackBytes = 8 * 1024 * 1024;

// Runs `job` on a new thread whose stack holds `stackBytes` and returns once it has finished.
// Returns false, without running `job`, when the system cannot create such a thread.
// `job` must not throw.
bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& job);

}  // namespace lotto::host
