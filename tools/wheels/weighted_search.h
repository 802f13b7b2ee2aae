// Weighted tabu search for coverings, strongest on the lotto cells (m > t), where simulated
// annealing stalls: every m-subset carries a weight that grows while it stays uncovered, and each
// step makes the best exchange (one position of one ticket) for a random uncovered m-subset by
// weighted cost, with recently moved positions tabu. The ticket count steps down after every
// covering, as in the annealer.
#pragma once

#include "tools/wheels/covering_search.h"
#include "tools/wheels/orbit_covering.h"

namespace wheels {

// Finds as small a covering as the budget allows; same contract as searchCovering (C(v, m) below
// 2^26; throws std::invalid_argument when the parameters are out of range). `options.start`, when
// given, is the first ticket set; tickets are added greedily until everything is covered.
SearchResult weightedSearch(const CoveringProblem& problem, const SearchOptions& options);

// The same search over wheels that are unions of orbits of `group` (on problem.v positions, at
// most 20,000 elements): each searched ticket stands for its orbit, and the cost counts uncovered
// orbits of m-subsets, so the search space shrinks by about the group's order. `options.start`
// holds orbit representatives; `options.target` and the result count expanded tickets (without
// the fixed ones). Throws std::invalid_argument when the group does not map the fixed tickets
// onto themselves, moves a pinned position, or has more elements than that.
SearchResult weightedOrbitSearch(const CoveringProblem& problem, const PermutationGroup& group,
                                 const SearchOptions& options);

}  // namespace wheels
