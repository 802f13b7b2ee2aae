#include "tools/wheels/wheel_verifier.h"

#include <algorithm>
#include <bit>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "core/combination.h"

namespace wheels {
namespace {

using nlohmann::json;

// Moves `idx` (ascending indices into 0..n-1) to the next subset of the same size; false at the
// end.
bool nextSubset(std::vector<int>& idx, int n) {
  const int r = static_cast<int>(idx.size());
  int j = r - 1;
  while (j >= 0 && idx[static_cast<std::size_t>(j)] == n - r + j)
    --j;
  if (j < 0) return false;
  ++idx[static_cast<std::size_t>(j)];
  for (int i = j + 1; i < r; ++i) {
    idx[static_cast<std::size_t>(i)] = idx[static_cast<std::size_t>(i - 1)] + 1;
  }
  return true;
}

std::vector<int> firstSubset(int r) {
  std::vector<int> idx(static_cast<std::size_t>(r));
  for (int i = 0; i < r; ++i)
    idx[static_cast<std::size_t>(i)] = i;
  return idx;
}

// "a,b" with a and b plain positive decimals (no sign, no leading zero, no spaces).
bool parseKey(const std::string& key, int& a, int& b) {
  const auto comma = key.find(',');
  if (comma == std::string::npos) return false;
  auto number = [](std::string_view s, int& out) {
    if (s.empty() || s.size() > 3 || s[0] == '0') return false;
    out = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  const std::string_view all(key);
  return number(all.substr(0, comma), a) && number(all.substr(comma + 1), b);
}

// Checks one wheel's shape; on success fills `tickets` (1-based positions) and returns "".
std::string checkShape(const json& wheel, const Cell& cell,
                       std::vector<std::vector<int>>& tickets) {
  if (!wheel.is_array()) return "wheel is not an array";
  if (wheel.empty()) return "wheel has no tickets";
  std::unordered_set<std::uint64_t> seen;
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    const json& ticket = wheel[i];
    const std::string at = "ticket " + std::to_string(i + 1) + " ";
    if (!ticket.is_array()) return at + "is not an array";
    if (static_cast<int>(ticket.size()) != cell.k) {
      return at + "has " + std::to_string(ticket.size()) + " positions, not " +
             std::to_string(cell.k);
    }
    std::vector<int> positions;
    std::uint64_t mask = 0;
    for (const json& p : ticket) {
      if (!p.is_number_integer()) return at + "holds a non-integer " + p.dump();
      const auto value = p.get<long long>();
      if (value < 1 || value > cell.v) {
        return at + "holds position " + std::to_string(value) + " outside 1.." +
               std::to_string(cell.v);
      }
      if (!positions.empty() && value <= positions.back()) {
        return at + "is not strictly ascending: " + ticket.dump();
      }
      positions.push_back(static_cast<int>(value));
      mask |= std::uint64_t{1} << (value - 1);
    }
    if (!seen.insert(mask).second) return at + "repeats an earlier ticket " + ticket.dump();
    tickets.push_back(std::move(positions));
  }
  return "";
}

void verifyTableObject(const json& table, std::span<const InventoryEntry> expected, bool requireAll,
                       VerificationReport& report) {
  if (!table.is_object()) {
    report.failures.push_back({"file", "top level is not a JSON object"});
    return;
  }
  std::map<std::string, std::map<std::string, Cell>> wanted;
  for (const auto& e : expected)
    wanted[e.cell.outerKey()][e.cell.innerKey()] = e.cell;

  for (const auto& [outer, wheelSet] : table.items()) {
    int k = 0, v = 0;
    if (!parseKey(outer, k, v)) {
      report.failures.push_back({outer, "outer key is not of the form \"k,v\""});
      continue;
    }
    const auto want = wanted.find(outer);
    if (want == wanted.end()) {
      report.failures.push_back({outer, "outer key is not in the inventory"});
      continue;
    }
    ++report.outerKeys;
    if (!wheelSet.is_object()) {
      report.failures.push_back({outer, "wheel set is not a JSON object"});
      continue;
    }
    for (const auto& [inner, wheel] : wheelSet.items()) {
      const std::string where = outer + " -> " + inner;
      int m = 0, t = 0;
      if (!parseKey(inner, m, t)) {
        report.failures.push_back({where, "inner key is not of the form \"m,t\""});
        continue;
      }
      const auto cellIt = want->second.find(inner);
      if (cellIt == want->second.end()) {
        report.failures.push_back({where, "wheel is not in the inventory"});
        continue;
      }
      ++report.wheels;
      const Cell& cell = cellIt->second;
      std::vector<std::vector<int>> tickets;
      if (std::string fault = checkShape(wheel, cell, tickets); !fault.empty()) {
        report.failures.push_back({where, fault});
        continue;
      }
      report.tickets += static_cast<long long>(tickets.size());
      const std::uint64_t uncovered = countUncovered(cell.v, cell.m, cell.t, tickets);
      if (uncovered != 0) {
        report.failures.push_back(
            {where, std::to_string(uncovered) + " of the " + std::to_string(cell.m) +
                        "-subsets meet no ticket in " + std::to_string(cell.t) + " positions"});
      }
    }
    for (const auto& [inner, cell] : want->second) {
      if (requireAll && !wheelSet.contains(inner)) {
        report.failures.push_back({outer + " -> " + inner, "wheel is missing"});
      }
    }
  }
  for (const auto& [outer, inner] : wanted) {
    if (requireAll && !table.contains(outer))
      report.failures.push_back({outer, "outer key is missing"});
  }
}

}  // namespace

std::uint64_t countUncovered(int v, int m, int t, std::span<const std::vector<int>> tickets) {
  const std::uint64_t total = lotto::combinationCount(v, m);
  std::vector<std::uint64_t> marks((total + 63) / 64, 0);
  std::vector<int> subset(static_cast<std::size_t>(m));
  for (const auto& ticket : tickets) {
    const int k = static_cast<int>(ticket.size());
    std::vector<int> inside, outside;
    std::uint64_t mask = 0;
    for (int p : ticket)
      mask |= std::uint64_t{1} << (p - 1);
    for (int p = 0; p < v; ++p)
      ((mask >> p) & 1 ? inside : outside).push_back(p);
    const int rest = static_cast<int>(outside.size());
    // Every m-subset meeting the ticket in exactly j >= t positions: j from the ticket, m - j
    // from outside it.
    for (int j = std::max(t, m - rest); j <= std::min(k, m); ++j) {
      std::vector<int> a = firstSubset(j);
      do {
        std::vector<int> b = firstSubset(m - j);
        do {
          std::size_t ia = 0, ib = 0;
          for (std::size_t s = 0; s < subset.size(); ++s) {
            const bool takeA =
                ib == b.size() || (ia < a.size() && inside[static_cast<std::size_t>(a[ia])] <
                                                        outside[static_cast<std::size_t>(b[ib])]);
            subset[s] = takeA ? inside[static_cast<std::size_t>(a[ia++])]
                              : outside[static_cast<std::size_t>(b[ib++])];
          }
          const std::uint64_t r = lotto::rankCombination(subset, v);
          marks[r / 64] |= std::uint64_t{1} << (r % 64);
        } while (nextSubset(b, rest));
      } while (nextSubset(a, k));
    }
  }
  std::uint64_t covered = 0;
  for (std::uint64_t word : marks)
    covered += static_cast<std::uint64_t>(std::popcount(word));
  return total - covered;
}

VerificationReport verifyWheelTable(const json& table, std::span<const InventoryEntry> expected,
                                    bool requireAll) {
  VerificationReport report;
  verifyTableObject(table, expected, requireAll, report);
  return report;
}

VerificationReport verifyWheelTableText(std::string_view text,
                                        std::span<const InventoryEntry> expected, bool requireAll) {
  VerificationReport report;
  if (text.starts_with("\xEF\xBB\xBF")) {
    report.failures.push_back({"file", "starts with a byte-order mark"});
    return report;
  }
  const auto space = text.find_first_of(" \t\r\n\f\v");
  if (space != std::string_view::npos) {
    report.failures.push_back(
        {"file", "holds whitespace at byte " + std::to_string(space) + " (must be one line)"});
    return report;
  }
  // Repeated member names would silently overwrite each other in the parsed value.
  std::vector<std::set<std::string>> open;
  std::string repeated;
  const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end) open.pop_back();
    if (event == json::parse_event_t::key && !open.empty() &&
        !open.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
      repeated = parsed.get<std::string>();
    }
    return true;
  };
  const json table = json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
  if (table.is_discarded()) {
    report.failures.push_back({"file", "is not valid JSON"});
    return report;
  }
  if (!repeated.empty()) {
    report.failures.push_back({"file", "repeats the key \"" + repeated + "\""});
    return report;
  }
  verifyTableObject(table, expected, requireAll, report);
  return report;
}

}  // namespace wheels
