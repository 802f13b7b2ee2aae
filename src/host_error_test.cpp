#include "src/host_error.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lotto::host {
namespace {

TEST(HostErrorCodeName, EveryCodeHasItsOwnName) {
  std::set<std::string_view> names;
  for (const HostErrorCode code : kAllHostErrorCodes) {
    const std::string_view name = hostErrorCodeName(code);
    EXPECT_NE(name, "unknown") << "code " << static_cast<int>(code);
    EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
  }
  EXPECT_EQ(names.size(), std::size(kAllHostErrorCodes));
}

}  // namespace
}  // namespace lotto::host
