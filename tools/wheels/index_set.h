// A set of indices 0..n-1 with constant-time insert, erase and random access by position: the
// local searches keep their uncovered m-subsets in one, to pick a random member at every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wheels {

class IndexSet {
 public:
  // Every index of 0..n-1 in the set.
  void fill(std::uint32_t n) {
    members_.resize(n);
    where_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      members_[i] = i;
      where_[i] = static_cast<std::int32_t>(i);
    }
  }

  // Precondition: i is not in the set.
  void insert(std::uint32_t i) {
    where_[i] = static_cast<std::int32_t>(members_.size());
    members_.push_back(i);
  }
  // Precondition: i is in the set. Moves the last member into i's place.
  void erase(std::uint32_t i) {
    const std::int32_t at = where_[i];
    const std::uint32_t last = members_.back();
    members_[static_cast<std::size_t>(at)] = last;
    where_[last] = at;
    members_.pop_back();
    where_[i] = -1;
  }

  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  std::uint32_t operator[](std::size_t position) const { return members_[position]; }
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }

 private:
  std::vector<std::uint32_t> members_;
  std::vector<std::int32_t> where_;  // position of each index in members_, -1 when absent
};

}  // namespace wheels
