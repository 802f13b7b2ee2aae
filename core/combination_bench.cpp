#include <benchmark/benchmark.h>

#include "core/combination.h"
#include "core/list_ops.h"
#include "core/random.h"

namespace lotto {
namespace {

// One random position of C(49, 6), unranked: the limit-amount package's inner step.
void BM_CombinationAt49Choose6(benchmark::State& state) {
  const CombinationSequence<int> sequence(rangeInclusive(1, 49), 6);
  Rng rng(1);
  for (auto _ : state) {
    const auto i = static_cast<std::uint64_t>(randomInt(rng, 0, 13983815));
    benchmark::DoNotOptimize(sequence.at(i));
  }
}
BENCHMARK(BM_CombinationAt49Choose6);

void BM_UnrankInto49Choose6(benchmark::State& state) {
  std::vector<int> out(6);
  std::uint64_t rank = 0;
  for (auto _ : state) {
    unrankCombination(rank, 49, out);
    benchmark::DoNotOptimize(out.data());
    rank = (rank + 7919) % 13983816;
  }
}
BENCHMARK(BM_UnrankInto49Choose6);

}  // namespace
}  // namespace lotto
