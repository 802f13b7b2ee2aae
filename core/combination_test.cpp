#include "core/combination.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace lotto {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<int> rangeIndices(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(CombinationCount, KnownValues) {
  struct Case {
    std::int64_t n, k;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {5, 0, 1},         {0, 0, 1},         {3, 5, 0},
      {16, 6, 8008},     {49, 6, 13983816}, {38, 6, 2760681},
      {39, 5, 575757},   {10, 4, 210},      {67, 33, 14226520737620288370ull},
      {100, 2, 4950},    {1000, 1, 1000},   {68, 67, 68},
      {200, 198, 19900},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combinationCount(c.n, c.k), c.expected) << "n=" << c.n << " k=" << c.k;
  }
}

TEST(CombinationCount, ReportsBadInput) {
  EXPECT_THROW(combinationCount(-1, 0), LottoError);
  EXPECT_THROW(combinationCount(3, -1), LottoError);
  try {
    combinationCount(68, 34);
    FAIL() << "C(68,34) overflows 64 bits";
  } catch (const LottoError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kOverflow);
  }
}

TEST(CombinationCount, MatchesPascalsRuleUpTo67) {
  for (int n = 1; n <= 67; ++n) {
    for (int k = 1; k < n; ++k) {
      ASSERT_EQ(combinationCount(n, k), combinationCount(n - 1, k - 1) + combinationCount(n - 1, k))
          << "n=" << n << " k=" << k;
    }
  }
}

// Every combination of the smaller games ranks back to its position (exhaustive).
TEST(RankUnrank, RoundTripsEverySubsetOfSmallGames) {
  struct Case {
    int n, k;
  };
  for (const Case c : {Case{39, 5}, Case{38, 6}, Case{16, 6}, Case{10, 0}, Case{7, 7}}) {
    const CombinationSequence<int> seq(rangeIndices(c.n), c.k);
    std::uint64_t expected = 0;
    std::vector<int> out(static_cast<std::size_t>(c.k));
    seq.forEach([&](const std::vector<int>& combination) {
      ASSERT_EQ(rankCombination(combination, c.n), expected) << "n=" << c.n << " k=" << c.k;
      unrankCombination(expected, c.n, out);
      ASSERT_EQ(out, combination) << "n=" << c.n << " k=" << c.k << " rank=" << expected;
      ++expected;
    });
    EXPECT_EQ(expected, seq.length());
  }
}

TEST(RankUnrank, BoundaryRanksOf49Choose6) {
  const std::uint64_t last = combinationCount(49, 6) - 1;
  std::vector<int> out(6);
  unrankCombination(0, 49, out);
  EXPECT_THAT(out, ElementsAre(0, 1, 2, 3, 4, 5));
  unrankCombination(1, 49, out);
  EXPECT_THAT(out, ElementsAre(0, 1, 2, 3, 4, 6));
  unrankCombination(last, 49, out);
  EXPECT_THAT(out, ElementsAre(43, 44, 45, 46, 47, 48));
  unrankCombination(last - 1, 49, out);
  EXPECT_THAT(out, ElementsAre(42, 44, 45, 46, 47, 48));
  for (std::uint64_t r :
       {std::uint64_t{0}, std::uint64_t{1}, last - 1, last, std::uint64_t{6991908}}) {
    unrankCombination(r, 49, out);
    EXPECT_EQ(rankCombination(out, 49), r) << "rank=" << r;
  }
  EXPECT_THROW(unrankCombination(last + 1, 49, out), LottoError);
  const int unordered[] = {3, 2};
  EXPECT_THROW(rankCombination(unordered, 5), LottoError);
  const int outside[] = {1, 5};
  EXPECT_THROW(rankCombination(outside, 5), LottoError);
}

TEST(CombinationSequence, OrderAndEdgeCases) {
  const std::vector<std::string> p = {"p0", "p1", "p2", "p3"};
  const CombinationSequence<std::string> seq(p, 2);
  EXPECT_EQ(seq.length(), 6u);
  using V = std::vector<std::string>;
  EXPECT_THAT(seq.toVector(), ElementsAre(V{"p0", "p1"}, V{"p0", "p2"}, V{"p0", "p3"},
                                          V{"p1", "p2"}, V{"p1", "p3"}, V{"p2", "p3"}));
  for (std::uint64_t i = 0; i < seq.length(); ++i)
    EXPECT_EQ(seq.at(i), seq.toVector()[i]) << i;
  EXPECT_THROW(seq.at(6), LottoError);

  const std::vector<char> abc = {'a', 'b', 'c'};
  const CombinationSequence<char> none(abc, 0);
  EXPECT_EQ(none.length(), 1u);
  EXPECT_THAT(none.toVector(), ElementsAre(IsEmpty()));
  const CombinationSequence<char> empty_list({}, 0);
  EXPECT_THAT(empty_list.toVector(), ElementsAre(IsEmpty()));
  const CombinationSequence<char> too_big(abc, 4);
  EXPECT_EQ(too_big.length(), 0u);
  EXPECT_THAT(too_big.toVector(), IsEmpty());
  EXPECT_THROW(CombinationSequence<char>(abc, -1), LottoError);
}

TEST(CombinationSequence, ForEachStopsEarly) {
  const CombinationSequence<int> seq(rangeIndices(10), 3);
  int visits = 0;
  EXPECT_FALSE(seq.forEach([&](const std::vector<int>&) { return ++visits < 5; }));
  EXPECT_EQ(visits, 5);
}

TEST(CartesianProductSequence, FirstListChangesFastest) {
  const CartesianProductSequence<int> seq({{1, 2}, {10, 20, 30}});
  EXPECT_EQ(seq.length(), 6u);
  std::vector<std::vector<int>> seen;
  seq.forEach([&](const std::vector<int>& t) { seen.push_back(t); });
  using V = std::vector<int>;
  EXPECT_THAT(seen, ElementsAre(V{1, 10}, V{2, 10}, V{1, 20}, V{2, 20}, V{1, 30}, V{2, 30}));
  for (std::uint64_t i = 0; i < seq.length(); ++i)
    EXPECT_EQ(seq.at(i), seen[i]) << i;
  EXPECT_THROW(seq.at(6), LottoError);

  EXPECT_EQ(CartesianProductSequence<int>({}).length(), 1u);
  EXPECT_EQ(CartesianProductSequence<int>({{1}, {}}).length(), 0u);
  int visits = 0;
  CartesianProductSequence<int>({{1}, {}}).forEach([&](const std::vector<int>&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace lotto
