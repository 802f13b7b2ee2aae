#include "core/random.h"

#include <array>
#include <unordered_set>

namespace lotto {

Rng makeSystemRng() {
  std::random_device device;
  std::array<std::uint32_t, Rng::state_size * 2> words{};
  for (auto& word : words)
    word = device();
  std::seed_seq seq(words.begin(), words.end());
  return Rng(seq);
}

std::int64_t randomInt(Rng& rng, std::int64_t lo, std::int64_t hi) {
  if (hi < lo) throw LottoError(ErrorCode::kInvalidArgument, "randomInt: hi < lo");
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  if (span == UINT64_MAX) return static_cast<std::int64_t>(rng());
  const std::uint64_t range = span + 1;
  // Reject the lowest (2^64 mod range) values so that every residue is equally likely.
  const std::uint64_t threshold = (0 - range) % range;
  std::uint64_t x;
  do {
    x = rng();
  } while (x < threshold);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + x % range);
}

std::vector<std::uint64_t> randomDistinctIndices(Rng& rng, std::uint64_t count, std::int64_t k) {
  if (k <= 0) return {};
  if (static_cast<std::uint64_t>(k) > count) {
    throw LottoError(ErrorCode::kInvalidArgument,
                     "randomDistinctIndices: more indices asked than exist");
  }
  std::vector<std::uint64_t> order;
  order.reserve(static_cast<std::size_t>(k));
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(static_cast<std::size_t>(k) * 2);
  while (order.size() < static_cast<std::size_t>(k)) {
    const auto x =
        static_cast<std::uint64_t>(randomInt(rng, 0, static_cast<std::int64_t>(count - 1)));
    if (seen.insert(x).second) order.push_back(x);
  }
  return order;
}

}  // namespace lotto
