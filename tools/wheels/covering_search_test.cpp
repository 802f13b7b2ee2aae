/*
 * Runs the covering searches on small problems and checks each result from the outside: its size,
 * its coverage and its order. Coverage is judged by bruteCovers as well as by the search's own
 * complete flag, which searchCovering takes from coversAll. The options are filled by position as
 * seconds, target, seed, start. Where a target is given, the seconds are a ceiling, since the
 * search stops once it has that few tickets.
 */
#include "tools/wheels/covering_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>
#include <utility>

#include "tools/wheels/brute_covers_testing.h"
#include "tools/wheels/weighted_search.h"

namespace wheels {
namespace {

TEST(SearchCovering, ReachesKnownOptimaOnSmallCells) {
  struct Case {
    int v, k, m, t;
    std::size_t optimum;
  };
  const Case cases[] = {
      {7, 3, 2, 2, 7},    // Fano plane
      {9, 3, 2, 2, 12},   // affine plane of order 3
      {8, 4, 3, 3, 14},   // S(3,4,8)
      {10, 6, 7, 5, 4},   // the table's "6,10" -> "7,5"
      {10, 5, 5, 3, 2},   // two halves
      {11, 5, 4, 4, 66},  // S(4,5,11)
  };
  for (const auto& c : cases) {
    const CoveringProblem problem{c.v, c.k, c.m, c.t, {}, {}};
    // The target is the optimum itself, so a run that gets there ends early; one that stalls uses
    // all 20 seconds and then fails the size check.
    const SearchResult r = searchCovering(problem, {20, static_cast<int>(c.optimum), 7, {}});
    EXPECT_TRUE(r.complete) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_EQ(r.tickets.size(), c.optimum) << c.v << "," << c.k << "," << c.m << "," << c.t;
    EXPECT_TRUE(bruteCovers(problem, r.tickets)) << c.v << "," << c.k << "," << c.m << "," << c.t;
  }
}

TEST(SearchCovering, KeepsFixedTicketsAndPinnedPositions) {
  // Fixed: a covering of the pairs of 0..6 (Fano plane); searched tickets all hold position 7
  // and must cover the pairs through 7: {7, a, b} triples, so at least 4 of them.
  CoveringProblem problem{
      8,  3, 2, 2, {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {3, 4, 6}, {0, 4, 5}, {1, 5, 6}, {0, 2, 6}},
      {7}};
  // Position 7 forms seven pairs with 0..6 and a ticket {7, a, b} covers two of them, so three
  // tickets reach six pairs and a fourth is needed.
  const SearchResult r = searchCovering(problem, {5, 4, 3, {}});
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.tickets.size(), 4u);
  for (const auto& b : r.tickets)
    EXPECT_EQ(b.back(), 7);
  EXPECT_TRUE(bruteCovers(problem, r.tickets));
}

TEST(CoversAll, AgreesWithBruteForce) {
  const CoveringProblem problem{9, 4, 4, 3, {}, {}};
  std::vector<Block> tickets;
  // Grow a wheel one ticket at a time and compare after each step.
  const Block pool[] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 8, 1}, {2, 5, 8, 6}, {3, 7, 8, 0},
                        {1, 2, 6, 7}, {0, 5, 6, 8}, {1, 3, 5, 7}, {2, 3, 4, 8}, {0, 2, 4, 6}};
  for (Block b : pool) {
    // Some pool entries, such as {0, 4, 8, 1}, are not ascending; b is a copy, so the pool stays
    // as written.
    std::sort(b.begin(), b.end());
    tickets.push_back(b);
    // A ticket meets 1 + 4 * 5 = 21 of the 126 four-subsets in three or more positions, so the
    // first five steps, at most 105, must be false on both sides.
    EXPECT_EQ(coversAll(problem, tickets), bruteCovers(problem, tickets)) << tickets.size();
  }
}

TEST(SearchCovering, SameSeedSameWheel) {
  const CoveringProblem problem{12, 5, 4, 3, {}, {}};
  const SearchOptions options{0.3, 0, 42, {}};
  // Time-limited runs may stop at different steps; compare a run that reaches its target.
  const SearchOptions targeted{30, 12, 42, {}};
  const auto a = searchCovering(problem, targeted);
  const auto b = searchCovering(problem, targeted);
  ASSERT_TRUE(a.complete);
  EXPECT_EQ(a.tickets, b.tickets);
  // With target 0 this run lasts until its deadline, yet it is complete because the search returns
  // its last full covering, not the state it was annealing.
  EXPECT_TRUE(searchCovering(problem, options).complete);
}

TEST(SearchProgress, PassesOnEverySmallerCoveringAfterTheWait) {
  using Search = SearchResult (*)(const CoveringProblem&, const SearchOptions&);
  struct Case {
    const char* name;
    Search search;
    CoveringProblem problem;
    double wait;
    bool reports;
  };
  const Case cases[] = {
      {"annealing", searchCovering, {14, 6, 4, 4, {}, {}}, 0, true},
      {"weighted tabu", weightedSearch, {13, 5, 4, 3, {}, {}}, 0, true},
      {"annealing, long wait", searchCovering, {14, 6, 4, 4, {}, {}}, 1e9, false},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<Block>> reported;
    SearchOptions options{0.5, 0, 5, {}};
    options.progressSeconds = c.wait;
    options.onProgress = [&](const std::vector<Block>& tickets) { reported.push_back(tickets); };
    const SearchResult r = c.search(c.problem, options);
    ASSERT_TRUE(r.complete) << c.name;
    EXPECT_EQ(!reported.empty(), c.reports) << c.name;
    for (std::size_t i = 0; i < reported.size(); ++i) {
      EXPECT_TRUE(bruteCovers(c.problem, reported[i])) << c.name << " report " << i;
      EXPECT_TRUE(std::is_sorted(reported[i].begin(), reported[i].end())) << c.name;
      if (i > 0) {
        EXPECT_LT(reported[i].size(), reported[i - 1].size()) << c.name;
      }
    }
    if (!reported.empty()) {
      // The annealer offers its best only once every 1024 steps, so the final wheel can be smaller
      // than the last one reported.
      EXPECT_LE(r.tickets.size(), reported.back().size()) << c.name;
    }
  }
}

TEST(SearchCovering, RejectsScheduleOutOfRange) {
  const CoveringProblem problem{12, 5, 4, 3, {}, {}};
  // The first element names std::pair to fix the list's type. The cases are cold above hot, cold
  // zero and cold negative.
  for (const auto& [hot, cold] : {std::pair{0.1, 0.3}, {0.3, 0.0}, {0.3, -1.0}}) {
    SearchOptions options{0.1, 0, 1, {}};
    options.hot = hot;
    options.cold = cold;
    EXPECT_THROW(searchCovering(problem, options), std::invalid_argument) << hot << " " << cold;
  }
  // The cooling factor is (cold / hot) to the power 1 / cycleSteps, which needs a positive count.
  for (long long cycle : {0LL, -1LL}) {
    SearchOptions options{0.1, 0, 1, {}};
    options.cycleSteps = cycle;
    EXPECT_THROW(searchCovering(problem, options), std::invalid_argument) << cycle;
  }
}

}  // namespace
}  // namespace wheels
