#include "tools/wheels/lower_bound.h"

#include <algorithm>

#include "core/combination.h"

namespace wheels {
namespace {

long long schoenheim(long long v, long long k, long long t) {
  if (t == 0) return 1;
  const long long inner = schoenheim(v - 1, k - 1, t - 1);
  return (v * inner + k - 1) / k;
}

}  // namespace

LowerBound lowerBound(const Cell& c) {
  if (c.m == c.t) return {schoenheim(c.v, c.k, c.t), "Schönheim"};
  std::uint64_t perTicket = 0;
  for (int j = c.t; j <= std::min(c.k, c.m); ++j) {
    perTicket += lotto::combinationCount(c.k, j) * lotto::combinationCount(c.v - c.k, c.m - j);
  }
  const std::uint64_t all = lotto::combinationCount(c.v, c.m);
  return {static_cast<long long>(std::max<std::uint64_t>(1, (all + perTicket - 1) / perTicket)),
          "counting"};
}

}  // namespace wheels
