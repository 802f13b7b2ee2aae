#include "tools/wheels/wheel_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wheels {
namespace {

using lotto::Error;
using lotto::ErrorCode;

bool splitKey(const std::string& key, int& a, int& b) {
  const auto comma = key.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == key.size()) return false;
  try {
    std::size_t used = 0;
    a = std::stoi(key.substr(0, comma), &used);
    if (used != comma) return false;
    b = std::stoi(key.substr(comma + 1), &used);
    return used == key.size() - comma - 1;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

lotto::Result<WheelTable> parseWheelTable(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    return Error{ErrorCode::kMalformedText, "wheel table is not a JSON object"};
  }
  WheelTable table;
  for (const auto& [outer, set] : json.items()) {
    int k = 0, v = 0;
    if (!splitKey(outer, k, v) || !set.is_object()) {
      return Error{ErrorCode::kMalformedText, "bad outer key or wheel set: " + outer};
    }
    for (const auto& [inner, wheel] : set.items()) {
      int m = 0, t = 0;
      if (!splitKey(inner, m, t) || !wheel.is_array()) {
        return Error{ErrorCode::kMalformedText, "bad inner key or wheel: " + outer + " " + inner};
      }
      Wheel tickets;
      for (const auto& ticket : wheel) {
        if (!ticket.is_array()) {
          return Error{ErrorCode::kMalformedText, "ticket is not a list in " + outer + " " + inner};
        }
        Ticket positions;
        for (const auto& p : ticket) {
          if (!p.is_number_integer()) {
            return Error{ErrorCode::kMalformedText,
                         "non-integer position in " + outer + " " + inner};
          }
          positions.push_back(p.get<int>());
        }
        tickets.push_back(std::move(positions));
      }
      table[Cell{k, v, m, t}] = std::move(tickets);
    }
  }
  return table;
}

lotto::Result<WheelTable> readWheelTable(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{ErrorCode::kInvalidArgument, "cannot read " + path.string()};
  std::ostringstream text;
  text << in.rdbuf();
  return parseWheelTable(text.str());
}

std::string wheelText(const Wheel& wheel) {
  std::string out = "[";
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    if (i) out += ',';
    out += '[';
    for (std::size_t j = 0; j < wheel[i].size(); ++j) {
      if (j) out += ',';
      out += std::to_string(wheel[i][j]);
    }
    out += ']';
  }
  return out + "]";
}

std::string wheelTableText(const WheelTable& table) {
  // std::map<Cell> already orders by (k, v, m, t), which groups each outer key's wheels.
  std::string out = "{";
  std::string currentOuter;
  for (const auto& [cell, wheel] : table) {
    if (cell.outerKey() != currentOuter) {
      if (!currentOuter.empty()) out += "},";
      currentOuter = cell.outerKey();
      out += "\"" + currentOuter + "\":{";
    } else {
      out += ',';
    }
    out += "\"" + cell.innerKey() + "\":" + wheelText(wheel);
  }
  if (!currentOuter.empty()) out += '}';
  return out + "}";
}

lotto::Result<bool> writeWheelTable(const std::filesystem::path& path, const WheelTable& table) {
  const std::filesystem::path temporary = path.string() + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Error{ErrorCode::kInvalidArgument, "cannot write " + temporary.string()};
    out << wheelTableText(table);
    if (!out.flush()) return Error{ErrorCode::kInvalidArgument, "cannot write " + path.string()};
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) return Error{ErrorCode::kInvalidArgument, "cannot replace " + path.string()};
  return true;
}

}  // namespace wheels
