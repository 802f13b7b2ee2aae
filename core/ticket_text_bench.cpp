#include <benchmark/benchmark.h>

#include "core/list_ops.h"
#include "core/random.h"
#include "core/ticket_text.h"

namespace lotto {
namespace {

void BM_StringifyDraws29040(benchmark::State& state) {
  Rng rng(1);
  std::vector<Draw> draws;
  for (int i = 0; i < 29040; ++i)
    draws.push_back(Draw{sampleSome(rng, rangeInclusive(1, 49), 6), std::nullopt});
  for (auto _ : state)
    benchmark::DoNotOptimize(stringifyDraws(draws));
}
BENCHMARK(BM_StringifyDraws29040)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotto
