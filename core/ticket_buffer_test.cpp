#include "core/ticket_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lotto {
namespace {

using ::testing::ElementsAre;

TEST(TicketBuffer, RoundTrip) {
  const std::vector<Draw> draws = {Draw{{1, 2, 3, 4, 5, 6}, std::vector<int>{7}},
                                   Draw{{8, 9, 10, 11, 12, 13}, std::nullopt},
                                   Draw{{1, 2}, std::vector<int>{}}, Draw{{}, std::nullopt}};
  const std::vector<int> flat = encodeTickets(draws);
  EXPECT_THAT(std::vector<int>(flat.begin(), flat.begin() + 17),
              ElementsAre(6, 1, 2, 3, 4, 5, 6, 1, 7, 6, 8, 9, 10, 11, 12, 13, -1));
  EXPECT_EQ(*decodeTickets(flat), draws);
  EXPECT_TRUE(decodeTickets({}).value().empty());
}

TEST(TicketBuffer, RejectsBrokenLayouts) {
  const std::vector<std::vector<int>> cases = {
      {6, 1, 2, 3},     // numbers past the end
      {2, 1, 2},        // no second-zone count
      {2, 1, 2, 3, 7},  // second zone past the end
      {-2, -1},         // negative count
      {1, 5, -2},       // second-zone count below -1
      {65},             // more numbers than any ticket
      {1, 5, -1, 1},    // second ticket truncated
  };
  for (const auto& buffer : cases) {
    Result<std::vector<Draw>> decoded = decodeTickets(buffer);
    ASSERT_FALSE(decoded.ok()) << ::testing::PrintToString(buffer);
    EXPECT_EQ(decoded.error().code, ErrorCode::kMalformedText);
  }
}

}  // namespace
}  // namespace lotto
