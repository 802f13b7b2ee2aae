#include <benchmark/benchmark.h>

#include "core/limit_package.h"
#include "core/list_ops.h"

namespace lotto {
namespace {

// The largest amount package: NT$200,000 of 大樂透 over all 49 numbers, 4000 tickets.
void BM_GenPackageLimit4000(benchmark::State& state) {
  const LimitRequest request{findGame("649"), 200000, 1, {}, rangeInclusive(1, 49), {}};
  Rng rng(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(genPackageLimit(rng, request));
}
BENCHMARK(BM_GenPackageLimit4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotto
