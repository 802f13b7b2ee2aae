#include "tools/wheels/weighted_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>

#include "tools/wheels/brute_covers_testing.h"

namespace wheels {
namespace {

struct Case {
  int v, k, m, t;
  std::size_t optimum;
};

const Case kCases[] = {
    {7, 3, 2, 2, 7},    // Fano plane
    {9, 3, 2, 2, 12},   // affine plane of order 3
    {10, 6, 7, 5, 4},   // the table's "6,10" -> "7,5"
    {10, 5, 5, 3, 2},   // two halves
    {10, 5, 5, 4, 14},  // the table's "5,10" -> "5,4"
    {12, 6, 6, 4, 6},   // unions of two of four triples
};

TEST(WeightedSearch, ReachesKnownSizesOnSmallCells) {
  for (const auto& c : kCases) {
    const CoveringProblem problem{c.v, c.k, c.m, c.t, {}, {}};
    const SearchResult r = weightedSearch(problem, {20, static_cast<int>(c.optimum), 7, {}});
    EXPECT_TRUE(r.complete) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_EQ(r.tickets.size(), c.optimum) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_TRUE(bruteCovers(problem, r.tickets)) << c.v << "," << c.k << "," << c.m << "," << c.t;
  }
}

TEST(WeightedSearch, KeepsFixedTicketsAndPinnedPositions) {
  // Fixed: the Fano plane on 0..6; the searched tickets hold position 7 and cover its pairs.
  CoveringProblem problem{
      8,  3, 2, 2, {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {3, 4, 6}, {0, 4, 5}, {1, 5, 6}, {0, 2, 6}},
      {7}};
  const SearchResult r = weightedSearch(problem, {5, 4, 3, {}});
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.tickets.size(), 4u);
  for (const auto& b : r.tickets)
    EXPECT_EQ(b.back(), 7);
  EXPECT_TRUE(bruteCovers(problem, r.tickets));
}

PermutationGroup cyclic(int v, int n) {
  Permutation g(static_cast<std::size_t>(v));
  std::iota(g.begin(), g.end(), 0);
  for (int i = 0; i < n; ++i)
    g[static_cast<std::size_t>(i)] = (i + 1) % n;
  return {"Z" + std::to_string(n), v, {g}};
}

TEST(WeightedOrbitSearch, FindsInvariantCoverings) {
  struct OrbitCase {
    Case cell;
    int cycle;  // Z_cycle on the first positions, the rest fixed
  };
  const OrbitCase cases[] = {
      {{7, 3, 2, 2, 7}, 7},     // the Fano plane is cyclic
      {{13, 4, 2, 2, 13}, 13},  // so is the projective plane of order 3
      {{11, 5, 5, 4, 22}, 11},  // the table's "5,11" -> "5,4"
  };
  for (const auto& [c, cycle] : cases) {
    const CoveringProblem problem{c.v, c.k, c.m, c.t, {}, {}};
    const SearchResult r =
        weightedOrbitSearch(problem, cyclic(c.v, cycle), {20, static_cast<int>(c.optimum), 3, {}});
    EXPECT_TRUE(r.complete) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_LE(r.tickets.size(), c.optimum) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_TRUE(bruteCovers(problem, r.tickets)) << c.v << "," << c.k << "," << c.m << "," << c.t;
    // The wheel is a union of orbits: shifting every ticket gives the same wheel.
    std::vector<Block> shifted;
    for (const auto& b : r.tickets) {
      Block image;
      for (int p : b)
        image.push_back(p < cycle ? (p + 1) % cycle : p);
      std::sort(image.begin(), image.end());
      shifted.push_back(image);
    }
    std::sort(shifted.begin(), shifted.end());
    EXPECT_EQ(shifted, r.tickets) << c.v << "," << c.k << "," << c.m << "," << c.t;
  }
}

TEST(WeightedOrbitSearch, RefusesWhatTheGroupDoesNotKeep) {
  const CoveringProblem notInvariant{7, 3, 2, 2, {{0, 1, 2}}, {}};
  EXPECT_THROW(weightedOrbitSearch(notInvariant, cyclic(7, 7), {1, 0, 1, {}}),
               std::invalid_argument);
  const CoveringProblem pinnedMoves{8, 3, 2, 2, {}, {0}};
  EXPECT_THROW(weightedOrbitSearch(pinnedMoves, cyclic(8, 7), {1, 0, 1, {}}),
               std::invalid_argument);
}

TEST(WeightedOrbitSearch, KeepsInvariantFixedTicketsAndFixedPinnedPositions) {
  // Fixed: the cyclic Fano plane on 0..6; position 7 is pinned and fixed by Z7.
  CoveringProblem problem{
      8,  3, 2, 2, {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {3, 4, 6}, {0, 4, 5}, {1, 5, 6}, {0, 2, 6}},
      {7}};
  const SearchResult r = weightedOrbitSearch(problem, cyclic(8, 7), {1, 4, 3, {}});
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.tickets.size(), 7u);  // one orbit of {7, x, x + 1}
  for (const auto& b : r.tickets)
    EXPECT_EQ(b.back(), 7);
  EXPECT_TRUE(bruteCovers(problem, r.tickets));
}

}  // namespace
}  // namespace wheels
