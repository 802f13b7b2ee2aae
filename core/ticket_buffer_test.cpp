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
    // Sorting refuses the same layouts and leaves the buffer as it was.
    std::vector<int> copy = buffer;
    Result<std::size_t> sorted = sortTicketNumbers(copy);
    ASSERT_FALSE(sorted.ok());
    EXPECT_EQ(sorted.error().code, ErrorCode::kMalformedText);
    EXPECT_EQ(copy, buffer);
  }
}

TEST(TicketBuffer, SortsEachZoneInPlace) {
  std::vector<int> flat = {6, 9, 1, 49, 3,  2, 8, 2, 7, 1,  // second zone sorted too
                           3, 3, 2, 1,  -1,                 // no second zone
                           0, 0};                           // empty zones
  Result<std::size_t> count = sortTicketNumbers(flat);
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(*count, 3u);
  EXPECT_THAT(flat, ElementsAre(6, 1, 2, 3, 8, 9, 49, 2, 1, 7, 3, 1, 2, 3, -1, 0, 0));
}

}  // namespace
}  // namespace lotto
