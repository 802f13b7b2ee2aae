// The wheel table file (assets/smart-array.json): outer key "k,v" → inner key "m,t" → tickets of
// k positions into 1..v.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace lotto::cli {

struct Wheel {
  int k = 0;
  std::vector<int> positions;  // flat, k per ticket
};

class WheelTable {
 public:
  // Parses the file's text. Errors: kMalformedText when it is not JSON or not the table's shape
  // (objects of objects of arrays of integer arrays).
  static Result<WheelTable> parse(const std::string& text);

  // The wheel for ticket size k, pool size v and guarantee (m, t); nothing when the table has none.
  // Errors: kBadWheel when a ticket of that wheel does not hold k positions.
  Result<std::optional<Wheel>> find(int k, int v, int m, int t) const;

 private:
  std::map<std::string, std::map<std::string, std::vector<std::vector<int>>>> table_;
};

}  // namespace lotto::cli
