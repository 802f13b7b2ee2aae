#include "tools/wheels/orbit_covering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/set_cover.h"

namespace wheels {
namespace {

TEST(CandidateGroups, GeneratorsArePermutationsOfThePositions) {
  for (int v = 7; v <= 27; ++v) {
    for (const auto& g : candidateGroups(v)) {
      for (const auto& perm : g.generators) {
        ASSERT_EQ(static_cast<int>(perm.size()), v) << g.name;
        std::set<int> image(perm.begin(), perm.end());
        EXPECT_EQ(static_cast<int>(image.size()), v) << g.name << " v=" << v;
        EXPECT_EQ(*image.begin(), 0) << g.name;
        EXPECT_EQ(*image.rbegin(), v - 1) << g.name;
      }
    }
  }
}

TEST(CandidateGroups, NamedOrdersAreTheGroupOrders) {
  for (int v : {12, 16, 21, 22, 23, 25}) {
    for (const auto& g : candidateGroups(v)) {
      const auto at = g.name.find("order ");
      if (at == std::string::npos) continue;
      const std::size_t order = std::stoul(g.name.substr(at + 6));
      EXPECT_EQ(groupElements(g, 20000).size(), order) << g.name;
    }
  }
}

// The restrictions of the found M24 subgroups to unions of their orbits: on each pool size their
// names are unique (the --groups filter and the method text name one group) and state the orbits
// the group really has on the positions.
TEST(CandidateGroups, RestrictedSubgroupsHaveTheOrbitsTheirNamesState) {
  int restrictions = 0;
  for (int v = 12; v <= 25; ++v) {
    const auto groups = candidateGroups(v);
    std::set<std::string> names;
    for (const auto& g : groups) {
      EXPECT_TRUE(names.insert(g.name).second) << g.name << " v=" << v;
      const auto at = g.name.find(" on orbits ");
      if (at == std::string::npos) continue;
      ++restrictions;
      std::multiset<int> stated;
      std::string rest = g.name.substr(at + 11);
      rest = rest.substr(0, rest.find(" ("));
      int fixed = 0;
      if (const auto f = rest.find(" fixed"); f != std::string::npos) {
        const auto plus = rest.rfind(" + ", f);
        fixed = std::stoi(rest.substr(plus + 3));
        rest = rest.substr(0, plus);
      }
      for (std::size_t from = 0; from != std::string::npos;) {
        const auto next = rest.find(", ", from);
        stated.insert(std::stoi(rest.substr(from, next - from)));
        from = next == std::string::npos ? next : next + 2;
      }
      for (int i = 0; i < fixed; ++i)
        stated.insert(1);
      const auto orbits = subsetOrbits(v, 1, g.generators);
      const std::multiset<int> actual(orbits.size.begin(), orbits.size.end());
      EXPECT_EQ(actual, stated) << g.name << " v=" << v;
    }
  }
  EXPECT_GT(restrictions, 20);
}

// Groups whose orbits alone give a known wheel: PSL(2,11) the Steiner system S(5,6,12); SL(2,7)
// on the 16 classes of nonzero vectors of GF(7)^2 up to squares a 16-position "5,4" wheel of 112
// tickets, well below the 132 of the product's inventory.
TEST(OrbitWheel, NamedGroupsGiveKnownWheels) {
  struct Case {
    const char* group;
    int v, k, m, t;
    std::size_t order, tickets;
  };
  for (const Case& c : {Case{"PSL(2,11)", 12, 6, 5, 5, 660, 132},
                        Case{"SL(2,7) on 16 vector classes", 16, 5, 5, 4, 336, 112}}) {
    const auto groups = candidateGroups(c.v);
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const PermutationGroup& g) { return g.name == c.group; });
    ASSERT_NE(group, groups.end()) << c.group;
    EXPECT_EQ(groupElements(*group, 1000).size(), c.order) << c.group;
    const auto wheel = orbitWheel(c.v, c.k, c.m, c.t, *group, 3, 1);
    ASSERT_TRUE(wheel) << c.group;
    EXPECT_EQ(wheel->tickets.size(), c.tickets) << c.group;
    EXPECT_TRUE(coversAll({c.v, c.k, c.m, c.t, {}, {}}, wheel->tickets)) << c.group;
  }
}

// Z6 x Z3 with 2 fixed points on 6,20 "6,4": the orbit problem of some 2,200 rows and columns, on
// which the row-weighting search and CBC stopped at 75 tickets; the exchange search reaches the
// product inventory's 66.
TEST(OrbitWheel, ExchangeSearchReachesTheInventoryOn20Positions) {
  const auto groups = candidateGroups(20, "Z6 x Z3 + 2 fixed");
  ASSERT_FALSE(groups.empty());
  const auto wheel = orbitWheel(20, 6, 6, 4, groups.front(), 8, 1);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->tickets.size(), 66u);
  EXPECT_TRUE(coversAll({20, 6, 6, 4, {}, {}}, wheel->tickets));
}

// AGL(2,3) acting on the points, lines and parallel-class pairings of the affine plane of order
// 3: a group of order 432 with orbits of 9, 12 and 3 positions, whose orbits give a 24-position
// "5,4" wheel of 903 tickets.
TEST(OrbitWheel, Agl23OnTheAffinePlaneGives903For24Positions) {
  const auto groups = candidateGroups(24, "AGL(2,3)");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groupElements(groups[0], 1000).size(), 432u);
  const auto points = subsetOrbits(24, 1, groups[0].generators);
  EXPECT_EQ((std::multiset<int>(points.size.begin(), points.size.end())),
            (std::multiset<int>{3, 9, 12}));
  const auto wheel = orbitWheel(24, 5, 5, 4, groups[0], 5, 1);
  ASSERT_TRUE(wheel);
  EXPECT_LE(wheel->tickets.size(), 903u);
  EXPECT_TRUE(coversAll({24, 5, 5, 4, {}, {}}, wheel->tickets));
}

TEST(OrbitWheel, EveryGroupGivesACovering) {
  for (const auto& g : candidateGroups(13)) {
    const auto wheel = orbitWheel(13, 5, 4, 3, g, 0.2, 1);
    ASSERT_TRUE(wheel) << g.name;
    EXPECT_TRUE(coversAll({13, 5, 4, 3, {}, {}}, wheel->tickets)) << g.name;
  }
}

// Slow reference: the lightest cover by trying every subset of columns.
double bruteCoverWeight(const SetCoverProblem& p) {
  double best = 1e300;
  const std::size_t n = p.columns.size();
  for (std::uint32_t s = 1; s < (1u << n); ++s) {
    std::vector<char> covered(static_cast<std::size_t>(p.rows), 0);
    double w = 0;
    for (std::size_t c = 0; c < n; ++c) {
      if (!((s >> c) & 1)) continue;
      w += p.weights[c];
      for (int r : p.columns[c])
        covered[static_cast<std::size_t>(r)] = 1;
    }
    if (std::all_of(covered.begin(), covered.end(), [](char x) { return x; }))
      best = std::min(best, w);
  }
  return best;
}

TEST(SetCover, SolverFindsTheLightestCoverOnSmallProblems) {
  const SetCoverProblem cases[] = {
      {4, {{0, 1}, {2, 3}, {0, 1, 2, 3}, {1, 2}}, {1, 1, 3, 1}},
      {5, {{0, 1, 2}, {2, 3}, {3, 4}, {0, 4}, {1}}, {3, 1, 1, 1, 1}},
      {6, {{0, 1, 2, 3}, {0, 4}, {1, 5}, {2, 4, 5}, {3, 5}, {4, 5}}, {2, 1, 1, 1, 1, 1}},
  };
  int index = 0;
  for (const auto& p : cases) {
    auto weight = [&](const std::vector<int>& chosen) {
      double w = 0;
      for (int c : chosen)
        w += p.weights[static_cast<std::size_t>(c)];
      return w;
    };
    EXPECT_EQ(weight(solveSetCover(p, 5, 1)), bruteCoverWeight(p)) << "case " << index;
    EXPECT_EQ(weight(exchangeSearchSetCover(p, 0.2, 1)), bruteCoverWeight(p)) << "case " << index;
    ++index;
  }
}

TEST(SetCover, LocalSearchesReportAnUncoverableRow) {
  const SetCoverProblem p{3, {{0, 1}, {1}}, {1, 1}};
  EXPECT_TRUE(localSearchSetCover(p, 0.1, 1).empty());
  EXPECT_TRUE(exchangeSearchSetCover(p, 0.1, 1).empty());
}

}  // namespace
}  // namespace wheels
