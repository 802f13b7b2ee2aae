// Local search for small coverings: tickets of k positions out of 0..v-1 such that every m-subset
// meets some ticket in at least t positions. Greedy construction with random tie-breaking, then
// simulated annealing on a fixed ticket count (cost: uncovered m-subsets; move: replace one
// position of one ticket; cost changes computed incrementally), stepping the count down while it
// succeeds.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "tools/wheels/subset_masks.h"

namespace wheels {

struct CoveringProblem {
  int v = 0;  // positions 0..v-1, 1 <= v <= 64
  int k = 0;  // positions per searched ticket, 1 <= k <= v
  int m = 0;  // size of the subsets to cover, t <= m <= v
  int t = 0;  // required meeting, 1 <= t <= min(k, m)
  // Tickets that are part of the answer already and never move (any size, 0-based).
  std::vector<Block> fixed;
  // Positions every searched ticket keeps (fewer than t of them, so moves stay possible).
  std::vector<int> pinned;
};

struct SearchOptions {
  double seconds = 10;  // wall-clock budget, > 0
  int target = 0;       // stop as soon as this many searched tickets suffice (0: use the budget)
  std::uint64_t seed = 1;
  std::vector<Block> start;  // a covering to start from instead of the greedy one (may be empty)
  // Annealing temperature (in uncovered subsets) at the start and the end of each cooling cycle,
  // 0 < cold <= hot. Which suits best depends on the cell: the defaults were tuned on C(16,6,4);
  // 1 and 0.1 reach C(14,6,4) = 80 and C(17,6,3) = 44 where they stall at 85 and 45.
  double hot = 0.3;
  double cold = 0.05;
  // Moves tried in one cooling cycle, >= 1: a large wheel needs longer cycles for every ticket to
  // move often while the temperature falls.
  long long cycleSteps = 1000000;
  // Called with the searched tickets (sorted) of a covering smaller than any passed on before,
  // at most once every `progressSeconds` (the first time that long after the start), so that the
  // caller of a long run keeps what it reached should the run be stopped.
  std::function<void(const std::vector<Block>&)> onProgress = nullptr;
  double progressSeconds = 60;
};

struct SearchResult {
  std::vector<Block> tickets;  // searched tickets of the smallest covering found, sorted
  bool complete = false;       // with `fixed`, they cover every m-subset (re-checked from scratch)
  long long steps = 0;         // annealing moves tried
};

// Finds as small a covering as the budget allows. The m-subsets are held in memory, so C(v, m)
// must stay below 2^26. Throws std::invalid_argument when the parameters are out of range.
SearchResult searchCovering(const CoveringProblem& problem, const SearchOptions& options);

// The distinct tickets of `masks` as sorted blocks.
std::vector<Block> sortedBlocks(const std::vector<Mask>& masks);

// Passes the coverings a search reaches on to `options.onProgress`, as that promises. The
// searches offer their best covering every few thousand steps, so one reached within the wait
// goes out when the wait is over.
class ProgressReport {
 public:
  explicit ProgressReport(const SearchOptions& options);
  // `tickets` cover everything (with the fixed ones); duplicates are dropped before counting.
  void offer(const std::vector<Mask>& tickets);

 private:
  const SearchOptions& options_;
  std::chrono::steady_clock::time_point last_;
  std::size_t reported_ = std::numeric_limits<std::size_t>::max();
  std::size_t declined_ = 0;
};

// True when `fixed` plus `tickets` cover every m-subset; a direct recount that shares nothing
// with the annealer's incremental bookkeeping.
bool coversAll(const CoveringProblem& problem, const std::vector<Block>& tickets);

}  // namespace wheels
