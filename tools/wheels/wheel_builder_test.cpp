#include "tools/wheels/wheel_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/wheels/golay_designs.h"
#include "tools/wheels/wheel_verifier.h"

namespace wheels {
namespace {

// Every built wheel is checked by the independent verifier, whatever method made it.
void expectValid(const Cell& cell, const std::optional<BuiltWheel>& built) {
  ASSERT_TRUE(built) << cell.label();
  for (const auto& ticket : built->wheel) {
    ASSERT_EQ(static_cast<int>(ticket.size()), cell.k) << cell.label();
    for (int p : ticket)
      ASSERT_TRUE(p >= 1 && p <= cell.v) << cell.label();
  }
  EXPECT_EQ(countUncovered(cell.v, cell.m, cell.t, built->wheel), 0u)
      << cell.label() << " by " << built->method;
}

TEST(BuildWheel, GivenWheelsStandAsGiven) {
  for (const auto& given : givenWheels()) {
    const auto built = buildWheel(given.cell, {}, {0.2, 1, 0, "", 0.5, ""});
    ASSERT_TRUE(built) << given.cell.label();
    EXPECT_EQ(built->wheel, given.tickets) << given.cell.label();
    EXPECT_EQ(built->method, "given");
  }
}

TEST(BuildWheel, ConstructionsFromSmallerWheelsCover) {
  struct Case {
    Cell cell;
    WheelTable table;
    std::string method;  // the construction expected to win with no time to anneal
  };
  const WheelTable sixes{{{5, 6, 3, 3}, givenWheels()[2].tickets}};
  const Case cases[] = {
      // Any 5 of 12 put 3 into one half: two (6, 3, 3) wheels.
      {{5, 12, 5, 3}, sixes, "pool split 6+6"},
      // (7,5,4,4) from the (6,5,4,4) wheel plus position 7 on every 4-subset of 6.
      {{5, 7, 4, 4},
       {{{5, 6, 4, 4},
         {{1, 2, 3, 4, 5},
          {1, 2, 3, 4, 6},
          {1, 2, 3, 5, 6},
          {1, 2, 4, 5, 6},
          {1, 3, 4, 5, 6},
          {2, 3, 4, 5, 6}}},
        {{4, 6, 3, 3},
         {{1, 2, 3, 4},
          {1, 2, 3, 5},
          {1, 2, 3, 6},
          {1, 2, 4, 5},
          {1, 2, 4, 6},
          {1, 2, 5, 6},
          {1, 3, 4, 5},
          {1, 3, 4, 6},
          {1, 3, 5, 6},
          {1, 4, 5, 6},
          {2, 3, 4, 5},
          {2, 3, 4, 6},
          {2, 3, 5, 6},
          {2, 4, 5, 6},
          {3, 4, 5, 6}}}},
       "extension"},
      {{6, 22, 3, 3}, {}, "S(3,6,22)"},
      {{6, 20, 7, 6}, {}, "octad hexads"},
  };
  for (const auto& c : cases) {
    const auto built = buildWheel(c.cell, c.table, {0.05, 1, 0, "", 0.0, ""});
    expectValid(c.cell, built);
    if (built) {
      EXPECT_NE(built->method.find(c.method), std::string::npos) << built->method;
    }
  }
}

TEST(BuildWheel, AnnealingAndOrbitsCover) {
  for (const Cell cell :
       {Cell{5, 11, 4, 4}, Cell{6, 12, 5, 4}, Cell{6, 11, 7, 5}, Cell{5, 13, 4, 3}}) {
    expectValid(cell, buildWheel(cell, {}, {0.3, 3, 0, "", 0.5, ""}));
    // Local search from every orbit wheel, however much larger than the smallest.
    expectValid(cell, buildWheel(cell, {}, {0.3, 3, 0, "", 0.5, "", 10.0}));
  }
}

// Deleting a position of S(3,6,22) leaves a 21-position "3,3" wheel of 77 tickets, the
// reference's count, where the searches alone stalled at 94.
TEST(BuildWheel, DeletionKeepsTheWheelOnOnePositionMore) {
  const Wheel steiner = toWheel(steiner3622());
  const Cell cell{6, 21, 3, 3};
  const auto built = buildWheel(cell, {{{6, 22, 3, 3}, steiner}}, {0.05, 1, 0, "", 0.0, ""});
  expectValid(cell, built);
  ASSERT_TRUE(built);
  EXPECT_LE(built->wheel.size(), 77u);
  EXPECT_NE(built->method.find("deletion: (6,22 -> 3,3) without position"), std::string::npos)
      << built->method;
}

// A part outside the table's pool sizes is searched, and a later search goes on from the part
// of the current wheel: the wheel never grows, and its method keeps the part's method.
TEST(BuildWheel, SearchedSplitPartGoesOnFromTheCurrentWheel) {
  const Cell cell{6, 33, 6, 3};
  WheelTable table{{{6, 6, 3, 3}, {{1, 2, 3, 4, 5, 6}}}};
  const std::string split = "pool split 6+27: (3,3) wheel on 6 + (4,3) wheel on 27 (";
  const auto first = buildWheel(cell, table, {0.5, 1, 0, "", 0.0, ""});
  expectValid(cell, first);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->method.starts_with(split + "greedy + weighted tabu + annealing)"))
      << first->method;
  table[cell] = first->wheel;
  const auto second = buildWheel(cell, table, {0.05, 2, 0, first->method, 0.0, ""});
  expectValid(cell, second);
  ASSERT_TRUE(second);
  EXPECT_LE(second->wheel.size(), first->wheel.size());
  EXPECT_EQ(second->method, first->method);
}

// The search of an extension's missing part reports what it reaches as whole wheels of the cell,
// so that a long run stopped early keeps them.
TEST(BuildWheel, SearchedExtensionPartReportsWholeWheels) {
  const Cell without{6, 13, 5, 4};
  const auto smaller = buildWheel(without, {}, {0.2, 1, 0, "", 0.0, ""});
  expectValid(without, smaller);
  ASSERT_TRUE(smaller);
  const Cell cell{6, 14, 5, 4};
  std::vector<BuiltWheel> reached;
  BuildOptions options{0.8, 2, 0, "", 0.0, ""};
  options.progressSeconds = 0;
  options.onProgress = [&](const BuiltWheel& w) { reached.push_back(w); };
  expectValid(cell, buildWheel(cell, {{without, smaller->wheel}}, options));
  int extensions = 0;
  for (const auto& w : reached) {
    expectValid(cell, w);
    // The cell's own search from the extension reports too, with its search in the method.
    if (w.method != "extension: (6,13 -> 5,4) + position 14 on a (5,13 -> 4,3) wheel") continue;
    ++extensions;
    EXPECT_TRUE(std::equal(smaller->wheel.begin(), smaller->wheel.end(), w.wheel.begin()));
  }
  EXPECT_GT(extensions, 0);
}

TEST(SplitWheelFromTable, TakesTheSmallestSplitOfThePool) {
  const WheelTable parts{
      {{5, 6, 3, 3}, givenWheels()[2].tickets},  // 4 tickets
      {{5, 7, 3, 3},
       {{1, 2, 3, 4, 5}, {1, 2, 3, 6, 7}, {1, 4, 5, 6, 7}, {2, 4, 5, 6, 7}, {3, 4, 5, 6, 7}}}};
  struct Case {
    Cell cell;
    std::size_t tickets;  // 0: no split
    const char* method;
  };
  const Case cases[] = {
      {{5, 12, 5, 3}, 8, "pool split 6+6"},
      {{5, 13, 5, 3}, 9, "pool split 6+7"},
      {{5, 14, 5, 3}, 10, "pool split 7+7"},  // the table has no 8-position part
      {{5, 14, 4, 4}, 0, ""},                 // m = t: no split applies
  };
  for (const auto& c : cases) {
    const auto split = splitWheelFromTable(c.cell, parts);
    if (c.tickets == 0) {
      EXPECT_FALSE(split) << c.cell.label();
      continue;
    }
    expectValid(c.cell, split);
    ASSERT_TRUE(split) << c.cell.label();
    EXPECT_EQ(split->wheel.size(), c.tickets) << c.cell.label();
    EXPECT_TRUE(split->method.starts_with(c.method)) << c.cell.label() << ": " << split->method;
  }
}

}  // namespace
}  // namespace wheels
