#include "src/startup_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace lotto::host {
namespace {

// Uses about `bytes` of stack, so that a thread with a smaller stack would crash.
std::size_t useStack(std::size_t bytes) {
  volatile char block[64 * 1024];
  block[0] = 1;
  block[sizeof block - 1] = 1;
  if (bytes <= sizeof block) return block[0] + block[sizeof block - 1];
  return block[0] + useStack(bytes - sizeof block);
}

TEST(RunOnThreadWithStack, RunsTheJobOnAnotherThreadWithTheStackAsked) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id worker;
  std::size_t result = 0;
  // 6 MiB of frames: more than the default stack of many systems, within the 8 MiB given.
  ASSERT_TRUE(runOnThreadWithStack(kStartupStackBytes, [&] {
    worker = std::this_thread::get_id();
    result = useStack(6 * 1024 * 1024);
  }));
  EXPECT_NE(worker, caller);
  EXPECT_GT(result, 0u);
}

}  // namespace
}  // namespace lotto::host
