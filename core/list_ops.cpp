#include "core/list_ops.h"

namespace lotto {

std::vector<int> rangeInclusive(int a, int b) {
  std::vector<int> out;
  if (b < a) return out;
  out.reserve(static_cast<std::size_t>(b) - static_cast<std::size_t>(a) + 1);
  for (long long x = a; x <= b; ++x)
    out.push_back(static_cast<int>(x));
  return out;
}

}  // namespace lotto
