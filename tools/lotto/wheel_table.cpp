#include "tools/lotto/wheel_table.h"

#include <nlohmann/json.hpp>

namespace lotto::cli {

Result<WheelTable> WheelTable::parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return Error{ErrorCode::kMalformedText, "wheel file is not JSON"};
  if (!json.is_object()) return Error{ErrorCode::kMalformedText, "wheel file is not an object"};
  WheelTable table;
  for (const auto& [outer, wheels] : json.items()) {
    if (!wheels.is_object()) {
      return Error{ErrorCode::kMalformedText, "wheel set \"" + outer + "\" is not an object"};
    }
    for (const auto& [inner, tickets] : wheels.items()) {
      const std::string where = "wheel \"" + outer + "\" → \"" + inner + "\"";
      if (!tickets.is_array()) return Error{ErrorCode::kMalformedText, where + " is not a list"};
      auto& out = table.table_[outer][inner];
      for (const auto& ticket : tickets) {
        if (!ticket.is_array()) {
          return Error{ErrorCode::kMalformedText, where + " holds a ticket that is not a list"};
        }
        std::vector<int> positions;
        for (const auto& p : ticket) {
          if (!p.is_number_integer()) {
            return Error{ErrorCode::kMalformedText,
                         where + " holds a position that is not an integer"};
          }
          positions.push_back(p.get<int>());
        }
        out.push_back(std::move(positions));
      }
    }
  }
  return table;
}

Result<std::optional<Wheel>> WheelTable::find(int k, int v, int m, int t) const {
  const std::string outer = std::to_string(k) + "," + std::to_string(v);
  const std::string inner = std::to_string(m) + "," + std::to_string(t);
  const auto set = table_.find(outer);
  if (set == table_.end()) return std::optional<Wheel>();
  const auto tickets = set->second.find(inner);
  if (tickets == set->second.end()) return std::optional<Wheel>();
  Wheel wheel;
  wheel.k = k;
  for (std::size_t i = 0; i < tickets->second.size(); ++i) {
    const std::vector<int>& ticket = tickets->second[i];
    if (static_cast<int>(ticket.size()) != k) {
      return Error{ErrorCode::kBadWheel, "wheel \"" + outer + "\" → \"" + inner + "\": ticket " +
                                             std::to_string(i + 1) + " holds " +
                                             std::to_string(ticket.size()) + " positions, not " +
                                             std::to_string(k)};
    }
    wheel.positions.insert(wheel.positions.end(), ticket.begin(), ticket.end());
  }
  return std::optional<Wheel>(std::move(wheel));
}

}  // namespace lotto::cli
