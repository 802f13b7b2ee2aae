// Random choices over an engine passed in by the caller. Every choice is uniform and independent.
// The program seeds its engine from the system's entropy (makeSystemRng); only tests fix seeds.
// Results do not depend on the standard library's distributions, so a seed gives the same
// sequence natively and in WebAssembly.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "core/error.h"

namespace lotto {

using Rng = std::mt19937_64;

// An engine seeded from std::random_device (the whole state, through a seed sequence).
Rng makeSystemRng();

// An integer in lo..hi, both ends included, without modulo bias.
// Throws LottoError kInvalidArgument when hi < lo.
std::int64_t randomInt(Rng& rng, std::int64_t lo, std::int64_t hi);

// k distinct integers of 0..count-1, in the order in which they were first drawn: draw
// randomInt(0, count - 1) until k different values have come up, discarding repeats. A uniformly
// random k-subset in random order. k <= 0 gives an empty list.
// Throws LottoError kInvalidArgument when k > count.
std::vector<std::uint64_t> randomDistinctIndices(Rng& rng, std::uint64_t count, std::int64_t k);

// A new list with the items of `list` in uniformly random order (Fisher-Yates).
template <typename T>
std::vector<T> shuffled(Rng& rng, std::vector<T> list) {
  for (std::size_t i = list.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(randomInt(rng, 0, static_cast<std::int64_t>(i - 1)));
    std::swap(list[i - 1], list[j]);
  }
  return list;
}

// One item chosen at random; nothing for an empty list.
template <typename T>
std::optional<T> sampleOne(Rng& rng, const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list[static_cast<std::size_t>(
      randomInt(rng, 0, static_cast<std::int64_t>(list.size()) - 1))];
}

// min(k, list size) items from distinct positions, as a uniformly random arrangement of a
// uniformly random subset. Empty for k <= 0.
template <typename T>
std::vector<T> sampleSome(Rng& rng, std::vector<T> list, std::int64_t k) {
  if (k <= 0) return {};
  const std::size_t take = std::min(static_cast<std::size_t>(k), list.size());
  // Partial Fisher-Yates: the first `take` slots end up a random arrangement of a random subset.
  for (std::size_t i = 0; i < take; ++i) {
    const auto j = static_cast<std::size_t>(
        randomInt(rng, static_cast<std::int64_t>(i), static_cast<std::int64_t>(list.size()) - 1));
    std::swap(list[i], list[j]);
  }
  list.resize(take);
  return list;
}

}  // namespace lotto
