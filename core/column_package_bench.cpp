#include <benchmark/benchmark.h>

#include "core/column_package.h"
#include "core/list_ops.h"

namespace lotto {
namespace {

// The largest column package: 2000 tickets (三合 over columns of 10, 10 and 20 numbers).
void BM_GenPackageGroups2000(benchmark::State& state) {
  const ColumnRequest request{
      findGame("6492"),
      3,
      {rangeInclusive(1, 10), rangeInclusive(11, 20), rangeInclusive(21, 40)},
      {},
      Zone2Mode::kRandom,
      {}};
  Rng rng(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(genPackageGroups(rng, request));
}
BENCHMARK(BM_GenPackageGroups2000)->Unit(benchmark::kMillisecond);

// The count the page computes on every refresh, over seven columns.
void BM_ColumnDrawCount(benchmark::State& state) {
  const ColumnRequest request{findGame("5392"),
                              4,
                              {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}},
                              {true, false, false},
                              Zone2Mode::kRandom,
                              {}};
  for (auto _ : state)
    benchmark::DoNotOptimize(getDrawCount(request));
}
BENCHMARK(BM_ColumnDrawCount);

}  // namespace
}  // namespace lotto
