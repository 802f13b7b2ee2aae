#include "core/full_set_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/package_cost.h"

namespace lotto {
namespace {

using ::testing::UnorderedElementsAreArray;

// The resulting-sets table of the home page, over many seeds.
TEST(FullSetPackage, ResultingSetsTable) {
  struct Case {
    const char* game;
    int size;
    bool fullZone2;
    std::size_t tickets;
    std::uint64_t expanded;
  };
  const Case cases[] = {
      {"649", 6, false, 9, 9},   {"649", 7, false, 7, 49},  {"649", 8, false, 7, 196},
      {"649", 9, false, 6, 504}, {"638", 6, false, 8, 8},   {"638", 6, true, 7, 56},
      {"638", 7, false, 8, 56},  {"638", 8, false, 8, 224}, {"638", 9, false, 8, 672},
      {"539", 5, false, 8, 8},   {"539", 6, false, 7, 42},  {"539", 7, false, 6, 126},
      {"539", 8, false, 5, 280},
  };
  for (const Case& c : cases) {
    const GameInfo& game = *findGame(c.game);
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
      Rng rng(seed);
      const FullSetRequest request{&game, c.size, c.fullZone2, std::nullopt};
      Result<std::vector<Draw>> draws = generatePackageAllDraws(rng, request);
      ASSERT_TRUE(draws.ok()) << c.game << " s=" << c.size << " seed " << seed;
      ASSERT_EQ(draws->size(), c.tickets) << c.game << " s=" << c.size << " seed " << seed;
      const bool isSystem = fullSetIsSystem(request);
      EXPECT_EQ(isSystem, c.size > game.selectCount || c.fullZone2);
      EXPECT_EQ(*getExpandedDrawCount(game, std::nullopt, *draws, isSystem), c.expanded)
          << c.game << " s=" << c.size;
      std::map<int, int> seen;
      for (const Draw& d : *draws) {
        EXPECT_TRUE(checkDraw(game, c.size, d, DrawKind::kOrdinary, 1).ok() ||
                    checkDraw(game, game.selectCount, d, DrawKind::kSystem, 1).ok())
            << c.game << " s=" << c.size << " seed " << seed;
        EXPECT_EQ(d.numbers.size(), static_cast<std::size_t>(c.size));
        for (int x : d.numbers)
          ++seen[x];
      }
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(game.numbersCount))
          << "every number is on some ticket: " << c.game << " s=" << c.size << " seed " << seed;
    }
  }
}

TEST(FullSetPackage, SmallSetOf649HasFiveNumbersTwice) {
  Rng rng(7);
  const auto draws = generatePackageAllDraws(rng, {findGame("649"), 6, false, std::nullopt});
  std::map<int, int> seen;
  for (const Draw& d : *draws) {
    std::set<int> distinct(d.numbers.begin(), d.numbers.end());
    EXPECT_EQ(distinct.size(), d.numbers.size()) << "no repeat inside a ticket";
    for (int x : d.numbers)
      ++seen[x];
  }
  int twice = 0;
  for (const auto& [number, times] : seen)
    twice += times == 2;
  EXPECT_EQ(twice, 5);
}

TEST(FullSetPackage, SecondZoneOf638) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Rng rng(seed);
    const auto random = generatePackageAllDraws(rng, {findGame("638"), 6, false, std::nullopt});
    std::vector<int> zone2;
    for (const Draw& d : *random)
      zone2.push_back(d.zone2Numbers->at(0));
    EXPECT_THAT(zone2, UnorderedElementsAreArray({1, 2, 3, 4, 5, 6, 7, 8})) << "seed " << seed;

    const auto fixed = generatePackageAllDraws(rng, {findGame("638"), 7, false, 3});
    for (const Draw& d : *fixed)
      EXPECT_EQ(d.zone2Numbers, std::vector<int>{3});

    const auto full = generatePackageAllDraws(rng, {findGame("638"), 6, true, std::nullopt});
    for (const Draw& d : *full)
      EXPECT_EQ(d.zone2Numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
  Rng rng(1);
  const auto plain = generatePackageAllDraws(rng, {findGame("649"), 7, false, std::nullopt});
  for (const Draw& d : *plain)
    EXPECT_FALSE(d.zone2Numbers.has_value());
}

TEST(FullSetPackage, RefusesWhatThePageNeverOffers) {
  struct Case {
    FullSetRequest request;
    ErrorCode code;
  };
  const Case cases[] = {
      {{findGame("6492"), 2, false, std::nullopt}, ErrorCode::kNotOffered},
      {{findGame("649"), 5, false, std::nullopt}, ErrorCode::kWrongTicketSize},
      {{findGame("649"), 10, false, std::nullopt}, ErrorCode::kWrongTicketSize},
      {{findGame("649"), 6, true, std::nullopt}, ErrorCode::kBadOption},
      {{findGame("539"), 5, false, 2}, ErrorCode::kBadOption},
      {{findGame("638"), 6, true, 2}, ErrorCode::kBadOption},
      {{findGame("638"), 6, false, 9}, ErrorCode::kNumberOutOfRange},
      {{nullptr, 6, false, std::nullopt}, ErrorCode::kUnknownGame},
  };
  for (const Case& c : cases) {
    Rng rng(1);
    Result<std::vector<Draw>> draws = generatePackageAllDraws(rng, c.request);
    ASSERT_FALSE(draws.ok()) << "size " << c.request.ticketSize;
    EXPECT_EQ(draws.error().code, c.code) << draws.error().message;
  }
}

}  // namespace
}  // namespace lotto
