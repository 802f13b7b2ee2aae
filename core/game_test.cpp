#include "core/game.h"

#include <gtest/gtest.h>

#include <set>

namespace lotto {
namespace {

TEST(Game, CatalogueInDisplayOrder) {
  struct Row {
    const char* code;
    const char* name;
    int numbers, select, systemMax, cost;
  };
  const Row rows[] = {{"649", "大樂透", 49, 6, 16, 50},
                      {"638", "威力彩", 38, 6, 16, 100},
                      {"539", "今彩539", 39, 5, 16, 50},
                      {"6492", "49樂合彩", 49, -1, 10, 25},
                      {"5392", "39樂合彩", 39, -1, 10, 25}};
  ASSERT_EQ(LOTTO_CONSTANTS.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const GameInfo& g = LOTTO_CONSTANTS[i];
    EXPECT_EQ(g.code, rows[i].code);
    EXPECT_EQ(g.name, rows[i].name);
    EXPECT_EQ(g.numbersCount, rows[i].numbers) << g.code;
    EXPECT_EQ(g.selectCount, rows[i].select) << g.code;
    EXPECT_EQ(g.systemMaxSelectCount, rows[i].systemMax) << g.code;
    EXPECT_EQ(g.costPerDraw, rows[i].cost) << g.code;
    EXPECT_EQ(findGame(rows[i].code), &g);
  }
  EXPECT_EQ(ZONE2_NUMBERS_COUNT, 8);
  EXPECT_EQ(findGame("64"), nullptr);
  EXPECT_EQ(lookupGame("").error().code, ErrorCode::kUnknownGame);
}

TEST(Game, SubtypeZone2AndTicketSize) {
  struct Case {
    const char* code;
    std::optional<int> subtype;
    bool ok;
    int size;
  };
  const Case cases[] = {
      {"649", std::nullopt, true, 6}, {"638", std::nullopt, true, 6},
      {"539", std::nullopt, true, 5}, {"6492", 2, true, 2},
      {"5392", 4, true, 4},           {"6492", std::nullopt, false, 0},
      {"5392", 5, false, 0},          {"6492", 1, false, 0},
      {"649", 3, false, 0},
  };
  for (const Case& c : cases) {
    Result<int> size = ticketSize(*findGame(c.code), c.subtype);
    EXPECT_EQ(size.ok(), c.ok) << c.code << " subtype " << c.subtype.value_or(-1);
    if (c.ok) {
      EXPECT_EQ(*size, c.size) << c.code;
    }
  }
  EXPECT_TRUE(hasSubtype(*findGame("6492")));
  EXPECT_TRUE(hasSubtype(*findGame("5392")));
  EXPECT_FALSE(hasSubtype(*findGame("649")));
  EXPECT_TRUE(hasZone2(*findGame("638")));
  EXPECT_FALSE(hasZone2(*findGame("649")));
}

TEST(Game, Options) {
  EXPECT_TRUE(checkOptions(*findGame("649"), 10, std::nullopt, std::nullopt).ok());
  EXPECT_TRUE(checkOptions(*findGame("6492"), 1, 10, 4).ok());
  EXPECT_FALSE(checkOptions(*findGame("649"), 0, std::nullopt, std::nullopt).ok());
  EXPECT_FALSE(checkOptions(*findGame("649"), 11, std::nullopt, std::nullopt).ok());
  EXPECT_FALSE(checkOptions(*findGame("649"), 1, 2, std::nullopt).ok());
  EXPECT_FALSE(checkOptions(*findGame("6492"), 1, 0, 2).ok());
  EXPECT_FALSE(checkOptions(*findGame("6492"), 1, 1, std::nullopt).ok());
}

TEST(ErrorCodes, EveryCodeHasADistinctName) {
  std::set<std::string_view> names;
  for (ErrorCode code : kAllErrorCodes) {
    const std::string_view name = errorCodeName(code);
    EXPECT_NE(name, "unknown") << static_cast<int>(code);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size(kAllErrorCodes));
}

}  // namespace
}  // namespace lotto
