// Small list operations that the package methods share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lotto {

// a, a+1, ..., b; empty when b < a.
std::vector<int> rangeInclusive(int a, int b);

// The list cut into consecutive pieces of `size` items, the last piece holding the rest. Empty for
// an empty list or size < 1.
template <typename T>
std::vector<std::vector<T>> chunkList(const std::vector<T>& list, std::int64_t size) {
  std::vector<std::vector<T>> chunks;
  if (size < 1) return chunks;
  const auto step = static_cast<std::size_t>(size);
  for (std::size_t i = 0; i < list.size(); i += step) {
    chunks.emplace_back(
        list.begin() + static_cast<std::ptrdiff_t>(i),
        list.begin() + static_cast<std::ptrdiff_t>(std::min(i + step, list.size())));
  }
  return chunks;
}

// The items of `list` that occur in none of `others`, in their order in `list`.
template <typename T>
std::vector<T> listDifference(const std::vector<T>& list,
                              std::initializer_list<const std::vector<T>*> others) {
  std::vector<T> out;
  for (const T& item : list) {
    bool found = false;
    for (const std::vector<T>* other : others) {
      if (std::find(other->begin(), other->end(), item) != other->end()) {
        found = true;
        break;
      }
    }
    if (!found) out.push_back(item);
  }
  return out;
}

}  // namespace lotto
