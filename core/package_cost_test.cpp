#include "core/package_cost.h"

#include <gtest/gtest.h>

namespace lotto {
namespace {

const GameInfo& game(const char* code) {
  return *findGame(code);
}

std::vector<int> firstNumbers(int count) {
  std::vector<int> v;
  for (int i = 1; i <= count; ++i)
    v.push_back(i);
  return v;
}

// The system bet table: what one system draw stands for.
TEST(ExpandedDrawCount, SystemBetTable) {
  struct Case {
    const char* game;
    std::optional<int> subtype;
    int numbers;
    int zone2;  // 0: no second zone
    std::uint64_t tickets;
  };
  const Case cases[] = {
      {"649", std::nullopt, 7, 0, 7},
      {"649", std::nullopt, 16, 0, 8008},
      {"638", std::nullopt, 6, 2, 2},
      {"638", std::nullopt, 7, 1, 7},
      {"638", std::nullopt, 16, 8, 64064},
      {"539", std::nullopt, 6, 0, 6},
      {"539", std::nullopt, 16, 0, 4368},
      {"6492", 2, 3, 0, 3},
      {"6492", 2, 10, 0, 45},
      {"5392", 4, 10, 0, 210},
      {"649", std::nullopt, 8, 0, 28},
      {"638", std::nullopt, 7, 2, 14},
      {"6492", 2, 8, 0, 28},
      {"6492", 3, 5, 0, 10},
  };
  for (const Case& c : cases) {
    Draw draw{firstNumbers(c.numbers), std::nullopt};
    if (c.zone2) draw.zone2Numbers = firstNumbers(c.zone2);
    Result<std::uint64_t> count = getExpandedDrawCount(game(c.game), c.subtype, {draw}, true);
    ASSERT_TRUE(count.ok()) << c.game << " " << c.numbers;
    EXPECT_EQ(*count, c.tickets) << c.game << " with " << c.numbers << " numbers, " << c.zone2
                                 << " second-zone";
  }
}

TEST(ExpandedDrawCount, OrdinaryListsCountDraws) {
  const std::vector<Draw> draws(11, Draw{firstNumbers(6), std::nullopt});
  EXPECT_EQ(*getExpandedDrawCount(game("649"), std::nullopt, draws, false), 11u);
  EXPECT_EQ(*getExpandedDrawCount(game("649"), std::nullopt, {}, true), 0u);
  // A 樂合彩 system list needs its sub-type to know the ticket size.
  EXPECT_EQ(getExpandedDrawCount(game("6492"), std::nullopt, draws, true).error().code,
            ErrorCode::kBadOption);
}

TEST(TotalCost, WorkedExamples) {
  EXPECT_EQ(*getTotalCost(game("6492"), 1, 3, 28), 2100u);
  EXPECT_EQ(*getTotalCost(game("649"), 2, std::nullopt, 25), 2500u);
  EXPECT_EQ(*getTotalCost(game("649"), 1, std::nullopt, 49), 2450u);
  EXPECT_EQ(*getTotalCost(game("638"), 10, std::nullopt, 64064), 64064000u);
  EXPECT_EQ(getTotalCost(game("649"), 0, std::nullopt, 1).error().code, ErrorCode::kBadOption);
  EXPECT_EQ(getTotalCost(game("6492"), 1, 11, 1).error().code, ErrorCode::kBadOption);
  EXPECT_EQ(getTotalCost(game("649"), 1, std::nullopt, UINT64_MAX / 10).error().code,
            ErrorCode::kOverflow);
}

}  // namespace
}  // namespace lotto
