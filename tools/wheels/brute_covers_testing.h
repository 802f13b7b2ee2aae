// For the search tests only: a slow reference for coversAll that tries every m-subset against
// every ticket (pools of up to about 20 positions).
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/subset_masks.h"

namespace wheels {

inline bool bruteCovers(const CoveringProblem& p, const std::vector<Block>& tickets) {
  std::vector<Block> all = p.fixed;
  all.insert(all.end(), tickets.begin(), tickets.end());
  for (std::uint64_t s = 0; s < (std::uint64_t{1} << p.v); ++s) {
    if (std::popcount(s) != p.m) continue;
    bool covered = false;
    for (const auto& b : all)
      covered = covered || std::popcount(maskOf(b) & s) >= p.t;
    if (!covered) return false;
  }
  return true;
}

}  // namespace wheels
