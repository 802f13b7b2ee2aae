#include "core/combination.h"

#include <array>
#include <limits>
#include <string>

namespace lotto {
namespace {

constexpr int kTableMax = 67;  // C(67, k) fits in 64 bits for every k; C(68, 34) does not.

using BinomialTable = std::array<std::array<std::uint64_t, kTableMax + 1>, kTableMax + 1>;

constexpr BinomialTable makeTable() {
  BinomialTable t{};
  for (int n = 0; n <= kTableMax; ++n) {
    t[n][0] = 1;
    for (int k = 1; k <= n; ++k)
      t[n][k] = t[n - 1][k - 1] + (k < n ? t[n - 1][k] : 0);
  }
  return t;
}

constexpr BinomialTable kBinomial = makeTable();

std::uint64_t computeChecked(std::uint64_t n, std::uint64_t k) {
  if (k > n - k) k = n - k;
  std::uint64_t r = 1;
  for (std::uint64_t i = 1; i <= k; ++i) {
    // r * (n - k + i) / i is exact; dividing by the gcd first keeps the product small.
    std::uint64_t a = r, b = i;
    while (b != 0) {
      std::uint64_t t = a % b;
      a = b;
      b = t;
    }
    const std::uint64_t g = a;
    const std::uint64_t factor = (n - k + i) / (i / g);
    if (__builtin_mul_overflow(r / g, factor, &r)) {
      throw LottoError(ErrorCode::kOverflow, "C(" + std::to_string(n) + ", " + std::to_string(k) +
                                                 ") does not fit in 64 bits");
    }
  }
  return r;
}

// Binomial for values already known to be in range (n >= k >= 0, result fits).
std::uint64_t binom(int n, int k) {
  if (k < 0 || k > n) return 0;
  if (n <= kTableMax) return kBinomial[n][k];
  return computeChecked(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(k));
}

}  // namespace

std::uint64_t combinationCount(std::int64_t n, std::int64_t k) {
  if (n < 0 || k < 0) {
    throw LottoError(ErrorCode::kInvalidArgument, "combinationCount(" + std::to_string(n) + ", " +
                                                      std::to_string(k) + "): negative argument");
  }
  if (k > n) return 0;
  if (n <= kTableMax) return kBinomial[n][k];
  return computeChecked(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(k));
}

std::uint64_t rankCombination(std::span<const int> indices, int n) {
  const int k = static_cast<int>(indices.size());
  if (n < 0 || k > n) {
    throw LottoError(ErrorCode::kInvalidArgument, "rankCombination: subset larger than the set");
  }
  combinationCount(n, k);  // reports kOverflow for ranks that cannot be represented
  std::uint64_t rank = 0;
  int previous = -1;
  for (int j = 0; j < k; ++j) {
    const int x = indices[static_cast<std::size_t>(j)];
    if (x <= previous || x >= n) {
      throw LottoError(ErrorCode::kInvalidArgument,
                       "rankCombination: indices must ascend strictly within 0..n-1");
    }
    // Every subset that agrees before j and has a smaller item at j comes first.
    for (int y = previous + 1; y < x; ++y)
      rank += binom(n - 1 - y, k - 1 - j);
    previous = x;
  }
  return rank;
}

void unrankCombination(std::uint64_t rank, int n, std::span<int> out) {
  const int k = static_cast<int>(out.size());
  if (n < 0 || k > n) {
    throw LottoError(ErrorCode::kInvalidArgument, "unrankCombination: subset larger than the set");
  }
  if (rank >= combinationCount(n, k)) {
    throw LottoError(ErrorCode::kInvalidArgument, "unrankCombination: rank past the end");
  }
  int x = 0;
  for (int j = 0; j < k; ++j) {
    // Skip whole blocks of subsets whose item j is smaller than the answer's.
    while (true) {
      const std::uint64_t block = binom(n - 1 - x, k - 1 - j);
      if (rank < block) break;
      rank -= block;
      ++x;
    }
    out[static_cast<std::size_t>(j)] = x++;
  }
}

}  // namespace lotto
