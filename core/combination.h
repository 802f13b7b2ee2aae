// Exact combinatorics: binomial counts, ranking of index subsets, and the two sequences that the
// package methods expand picks with. Counts and ranks are std::uint64_t end to end; every count in
// this system fits (the largest is C(49, 6) = 13,983,816), and anything larger is reported, never
// wrapped.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.h"

namespace lotto {

// C(n, k): 1 when k == 0 or k == n, 0 when k > n, otherwise n!/(k!(n-k)!).
// Throws LottoError kInvalidArgument when n or k is negative, kOverflow when the count does not
// fit in 64 bits (the smallest such n is 68, for k = 34). O(1) for n <= 67, O(k) otherwise.
std::uint64_t combinationCount(std::int64_t n, std::int64_t k);

// Lexicographic rank of the k-subset `indices` of 0..n-1 (strictly ascending, each below n), in
// the order where (0,1,2) < (0,1,3) < ... < (n-3,n-2,n-1). Result in 0..C(n,k)-1.
// Throws LottoError kInvalidArgument when indices are not strictly ascending in 0..n-1, and
// kOverflow when C(n, k) does not fit in 64 bits. O(n).
std::uint64_t rankCombination(std::span<const int> indices, int n);

// Inverse of rankCombination: writes the k = out.size() indices of the subset of rank `rank` into
// `out`, ascending. Found directly, without visiting the predecessors. Throws LottoError
// kInvalidArgument when n < 0, k > n or rank >= C(n, k), and kOverflow when C(n, k) does not fit.
// O(n) table look-ups.
void unrankCombination(std::uint64_t rank, int n, std::span<int> out);

// The k-element combinations of a list, in lexicographic order of the positions they take, each
// keeping its items in list order. For (p0,p1,p2,p3) and k = 2: (p0,p1), (p0,p2), (p0,p3),
// (p1,p2), (p1,p3), (p2,p3). k = 0 gives exactly one empty combination (also for an empty list);
// k greater than the list length gives none.
template <typename T>
class CombinationSequence {
 public:
  // Throws LottoError kInvalidArgument for negative k, kOverflow when the length does not fit in
  // 64 bits.
  CombinationSequence(std::vector<T> items, int k)
      : items_(std::move(items)),
        k_(k),
        length_(combinationCount(static_cast<std::int64_t>(items_.size()), k)) {}

  // C(list length, k), computed arithmetically.
  std::uint64_t length() const noexcept { return length_; }
  int k() const noexcept { return k_; }
  const std::vector<T>& items() const noexcept { return items_; }

  // The combination at 0-based position i, by unranking. Throws LottoError kInvalidArgument when
  // i >= length().
  std::vector<T> at(std::uint64_t i) const {
    if (i >= length_) {
      throw LottoError(ErrorCode::kInvalidArgument, "combination position past the end");
    }
    std::vector<int> positions(static_cast<std::size_t>(k_));
    unrankCombination(i, static_cast<int>(items_.size()), positions);
    return pick(positions);
  }

  // Calls visit(const std::vector<T>&) for every combination in order. When visit returns bool,
  // false stops the walk. Returns false when stopped early, true otherwise.
  template <typename Visit>
  bool forEach(Visit&& visit) const {
    if (length_ == 0) return true;
    const int n = static_cast<int>(items_.size());
    std::vector<int> positions(static_cast<std::size_t>(k_));
    for (int j = 0; j < k_; ++j)
      positions[static_cast<std::size_t>(j)] = j;
    std::vector<T> combination(static_cast<std::size_t>(k_));
    while (true) {
      for (int j = 0; j < k_; ++j) {
        combination[static_cast<std::size_t>(j)] =
            items_[static_cast<std::size_t>(positions[static_cast<std::size_t>(j)])];
      }
      if constexpr (std::is_same_v<decltype(visit(combination)), bool>) {
        if (!visit(std::as_const(combination))) return false;
      } else {
        visit(std::as_const(combination));
      }
      // Advance to the next position set: bump the rightmost position that still has room.
      int j = k_ - 1;
      while (j >= 0 && positions[static_cast<std::size_t>(j)] == n - k_ + j)
        --j;
      if (j < 0) return true;
      ++positions[static_cast<std::size_t>(j)];
      for (int r = j + 1; r < k_; ++r) {
        positions[static_cast<std::size_t>(r)] = positions[static_cast<std::size_t>(r - 1)] + 1;
      }
    }
  }

  // All combinations, materialised. Intended for small sequences and tests.
  std::vector<std::vector<T>> toVector() const {
    std::vector<std::vector<T>> all;
    all.reserve(static_cast<std::size_t>(length_));
    forEach([&](const std::vector<T>& c) { all.push_back(c); });
    return all;
  }

 private:
  std::vector<T> pick(const std::vector<int>& positions) const {
    std::vector<T> out;
    out.reserve(positions.size());
    for (int p : positions)
      out.push_back(items_[static_cast<std::size_t>(p)]);
    return out;
  }

  std::vector<T> items_;
  int k_;
  std::uint64_t length_;
};

// Every tuple taking one item from each list; tuple i is i written in mixed radix with the first
// list as the fastest digit. For (1,2) and (10,20,30): (1,10), (2,10), (1,20), (2,20), (1,30),
// (2,30). length is the product of the list lengths: 1 for no lists, 0 when any list is empty.
template <typename T>
class CartesianProductSequence {
 public:
  // Throws LottoError kOverflow when the length does not fit in 64 bits.
  explicit CartesianProductSequence(std::vector<std::vector<T>> lists) : lists_(std::move(lists)) {
    length_ = 1;
    for (const auto& list : lists_) {
      if (list.empty()) {
        length_ = 0;
        return;
      }
    }
    for (const auto& list : lists_) {
      if (__builtin_mul_overflow(length_, static_cast<std::uint64_t>(list.size()), &length_)) {
        throw LottoError(ErrorCode::kOverflow, "cartesian product too long");
      }
    }
  }

  std::uint64_t length() const noexcept { return length_; }

  // Tuple number i. Throws LottoError kInvalidArgument when i >= length().
  std::vector<T> at(std::uint64_t i) const {
    if (i >= length_) {
      throw LottoError(ErrorCode::kInvalidArgument, "product position past the end");
    }
    std::vector<T> tuple;
    tuple.reserve(lists_.size());
    for (const auto& list : lists_) {
      tuple.push_back(list[static_cast<std::size_t>(i % list.size())]);
      i /= list.size();
    }
    return tuple;
  }

  // Calls visit(const std::vector<T>&) for every tuple in order; a bool result of false stops.
  // Returns false when stopped early.
  template <typename Visit>
  bool forEach(Visit&& visit) const {
    if (length_ == 0) return true;
    const std::size_t m = lists_.size();
    std::vector<std::size_t> digits(m, 0);
    std::vector<T> tuple(m);
    for (std::size_t j = 0; j < m; ++j)
      tuple[j] = lists_[j][0];
    while (true) {
      if constexpr (std::is_same_v<decltype(visit(tuple)), bool>) {
        if (!visit(std::as_const(tuple))) return false;
      } else {
        visit(std::as_const(tuple));
      }
      // Odometer step, first list fastest.
      std::size_t j = 0;
      for (; j < m; ++j) {
        if (++digits[j] < lists_[j].size()) {
          tuple[j] = lists_[j][digits[j]];
          break;
        }
        digits[j] = 0;
        tuple[j] = lists_[j][0];
      }
      if (j == m) return true;
    }
  }

 private:
  std::vector<std::vector<T>> lists_;
  std::uint64_t length_ = 0;
};

}  // namespace lotto
