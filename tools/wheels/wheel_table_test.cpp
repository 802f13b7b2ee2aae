#include "tools/wheels/wheel_table.h"

#include <gtest/gtest.h>

namespace wheels {
namespace {

TEST(WheelTableText, OneLineInNumericKeyOrderAndRoundTrips) {
  const WheelTable table{
      {{6, 10, 6, 4}, {{1, 2, 4, 5, 6, 9}, {1, 3, 5, 6, 7, 9}, {2, 3, 4, 7, 8, 10}}},
      {{5, 6, 3, 3}, {{1, 2, 3, 4, 5}}},
      {{5, 10, 5, 3}, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
      {{5, 10, 3, 3}, {{1, 2, 3, 4, 5}}},
  };
  const std::string text = wheelTableText(table);
  EXPECT_EQ(text,
            "{\"5,6\":{\"3,3\":[[1,2,3,4,5]]},\"5,10\":{\"3,3\":[[1,2,3,4,5]],\"5,3\":[[1,2,3,4,5],"
            "[6,7,8,9,10]]},\"6,10\":{\"6,4\":[[1,2,4,5,6,9],[1,3,5,6,7,9],[2,3,4,7,8,10]]}}");
  const auto parsed = parseWheelTable(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, table);
}

TEST(ParseWheelTable, RejectsMalformedText) {
  for (const char* text : {"", "[]", "{\"5,6\":[]}", "{\"5\":{}}", "{\"5,6\":{\"3,3\":[1]}}",
                           "{\"5,6\":{\"3,3\":[[\"1\"]]}}", "{\"5,6\":{\"x,3\":[]}}"}) {
    const auto parsed = parseWheelTable(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error().code, lotto::ErrorCode::kMalformedText) << text;
  }
}

}  // namespace
}  // namespace wheels
