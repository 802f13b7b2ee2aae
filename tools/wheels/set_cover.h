// Weighted set cover: choose columns of least total weight so that every row is covered by at
// least one chosen column. A greedy start, then the CBC branch-and-cut solver within a time limit.
#pragma once

#include <cstdint>
#include <vector>

namespace wheels {

struct SetCoverProblem {
  int rows = 0;                           // rows 0..rows-1
  std::vector<std::vector<int>> columns;  // rows each column covers
  std::vector<double> weights;            // weight of each column, > 0
};

// Greedy: repeatedly the column with the most uncovered rows per weight (ties broken by
// `seed`), then columns made redundant by later ones are dropped. Returns chosen column indices,
// or an empty list when some row is in no column.
std::vector<int> greedySetCover(const SetCoverProblem& problem, std::uint64_t seed);

// Row-weighting local search from the greedy start for `seconds`: the lightest cover it met.
// Returns an empty list when some row is in no column.
std::vector<int> localSearchSetCover(const SetCoverProblem& problem, double seconds,
                                     std::uint64_t seed);

// Budgeted exchange search with row weights and tabu from the greedy start for `seconds`: the
// lightest cover it met. Returns an empty list when some row is in no column.
std::vector<int> exchangeSearchSetCover(const SetCoverProblem& problem, double seconds,
                                        std::uint64_t seed);

// CBC from the greedy start, stopping after `seconds` (in a child process that is killed at
// twice that). Returns the best cover found (never worse than the greedy one), or an empty list
// when some row is in no column. Built without CBC (Windows), it returns the greedy cover.
std::vector<int> solveSetCover(const SetCoverProblem& problem, double seconds, std::uint64_t seed);

}  // namespace wheels
