#include <benchmark/benchmark.h>

#include "core/combination.h"
#include "core/list_ops.h"
#include "core/smart_package.h"
#include "core/ticket_sink.h"

namespace lotto {
namespace {

// A wheel the size of the largest in the table: 29,040 six-position tickets over 25 picks.
std::vector<int> largestWheel() {
  std::vector<int> flat;
  std::size_t tickets = 0;
  CombinationSequence<int>(rangeInclusive(1, 25), 6).forEach([&](const std::vector<int>& t) {
    flat.insert(flat.end(), t.begin(), t.end());
    return ++tickets < 29040;
  });
  return flat;
}

void BM_LayWheel29040(benchmark::State& state) {
  const std::vector<int> wheel = largestWheel();
  const SmartRequest request{findGame("649"), rangeInclusive(1, 25), false, std::nullopt};
  Rng rng(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(layWheel(rng, request, {wheel, 6, 25}));
}
BENCHMARK(BM_LayWheel29040)->Unit(benchmark::kMillisecond);

// The path the page takes: straight into the flat ticket buffer.
void BM_LayWheel29040Buffer(benchmark::State& state) {
  const std::vector<int> wheel = largestWheel();
  const SmartRequest request{findGame("649"), rangeInclusive(1, 25), false, std::nullopt};
  Rng rng(1);
  for (auto _ : state) {
    TicketBufferWriter tickets;
    benchmark::DoNotOptimize(layWheel(rng, request, {wheel, 6, 25}, tickets));
    benchmark::DoNotOptimize(tickets.buffer().data());
  }
}
BENCHMARK(BM_LayWheel29040Buffer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotto
