// The search's random source: xoshiro256**, fast and replayable from a 64-bit seed.
#pragma once

#include <bit>
#include <cstdint>

namespace wheels {

class Random {
 public:
  explicit Random(std::uint64_t seed) {
    for (auto& s : state_) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      s = z ^ (z >> 31);
    }
  }
  std::uint64_t next() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // A uniformly chosen set bit of a non-zero mask.
  int bitOf(std::uint64_t mask) {
    int skip = static_cast<int>(below(static_cast<std::uint64_t>(std::popcount(mask))));
    while (skip-- > 0)
      mask &= mask - 1;
    return std::countr_zero(mask);
  }

 private:
  std::uint64_t state_[4];
};

}  // namespace wheels
