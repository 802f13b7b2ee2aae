#include "tools/wheels/wheel_builder.h"

#include <algorithm>
#include <functional>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/golay_designs.h"
#include "tools/wheels/lower_bound.h"
#include "tools/wheels/orbit_covering.h"
#include "tools/wheels/weighted_search.h"

namespace wheels {
namespace {

Wheel toWheel(const std::vector<Block>& blocks) {
  Wheel wheel;
  for (const auto& b : blocks) {
    Ticket t;
    for (int p : b)
      t.push_back(p + 1);
    wheel.push_back(t);
  }
  std::sort(wheel.begin(), wheel.end());
  wheel.erase(std::unique(wheel.begin(), wheel.end()), wheel.end());
  return wheel;
}

std::vector<Block> toBlocks(const Wheel& wheel) {
  std::vector<Block> blocks;
  for (const auto& t : wheel) {
    Block b;
    for (int p : t)
      b.push_back(p - 1);
    blocks.push_back(b);
  }
  return blocks;
}

const Wheel* findWheel(const WheelTable& table, const Cell& cell) {
  const auto it = table.find(cell);
  return it == table.end() ? nullptr : &it->second;
}

void consider(std::optional<BuiltWheel>& best, BuiltWheel candidate) {
  if (candidate.wheel.empty()) return;
  if (!best || candidate.wheel.size() < best->wheel.size()) best = std::move(candidate);
}

// The local search for a cell: annealing for coverings (m = t), the weighted tabu search for the
// lotto cells (m > t), where annealing stalls higher.
std::string localSearchName(const Cell& cell) {
  return cell.m > cell.t ? "weighted tabu" : "annealing";
}

// Runs the cell's local search, starting from `start` (empty: greedy).
std::optional<BuiltWheel> anneal(const Cell& cell, const Wheel& start, double seconds,
                                 std::uint64_t seed, long long target, std::string method) {
  CoveringProblem problem{cell.v, cell.k, cell.m, cell.t, {}, {}};
  SearchOptions options{seconds, static_cast<int>(target), seed, toBlocks(start)};
  const SearchResult found =
      cell.m > cell.t ? weightedSearch(problem, options) : searchCovering(problem, options);
  if (!found.complete) return std::nullopt;
  return BuiltWheel{toWheel(found.tickets), std::move(method)};
}

// 7,6 wheels: every 7-subset must hold a whole ticket. The hexads inside octads do this on up to
// 24 positions; on 25 they stay, and tickets through position 25 are annealed.
std::optional<BuiltWheel> octadWheel(const Cell& cell, const Wheel* current, double seconds,
                                     std::uint64_t seed) {
  if (cell.k != 6 || cell.m != 7 || cell.t != 6 || cell.v < 9 || cell.v > 25) return std::nullopt;
  if (cell.v <= 24) return BuiltWheel{toWheel(octadHexads(cell.v)), "octad hexads of S(5,8,24)"};
  CoveringProblem problem{25, 6, 7, 6, octadHexads(24), {24}};
  SearchOptions options{seconds / 2, 0, seed, {}};
  std::string method = "octad hexads on 24 + annealed tickets through 25";
  if (current) {
    for (const auto& b : toBlocks(*current)) {
      if (b.back() == 24) options.start.push_back(b);
    }
  }
  // Tickets through position 25 invariant under automorphisms of the code, as a start.
  for (const auto& group : golayGroups(25)) {
    const auto orbit =
        orbitWheel(25, 6, 7, 6, group, seconds / 4, seed, problem.fixed, Mask{1} << 24);
    if (orbit && (options.start.empty() || orbit->tickets.size() < options.start.size())) {
      options.start = orbit->tickets;
      method = "octad hexads on 24 + tickets through 25 from orbits of the " + orbit->group +
               " + annealing";
    }
  }
  const SearchResult found = searchCovering(problem, options);
  if (!found.complete) return std::nullopt;
  std::vector<Block> all = problem.fixed;
  all.insert(all.end(), found.tickets.begin(), found.tickets.end());
  return BuiltWheel{toWheel(all), method};
}

// m > t: when any m drawn positions put at least a of them into part A or at least b into part B
// (a + b = m + 1), an (A, k, a, t) wheel and a (B, k, b, t) wheel together are a wheel.
std::optional<BuiltWheel> splitWheel(const Cell& cell, const WheelTable& table, double seconds,
                                     std::uint64_t seed) {
  if (cell.m + 1 < 2 * cell.t) return std::nullopt;
  std::optional<BuiltWheel> best;
  for (int partA = cell.k; partA <= cell.v - cell.k; ++partA) {
    const int partB = cell.v - partA;
    for (int a = cell.t; a <= cell.m + 1 - cell.t; ++a) {
      const int b = cell.m + 1 - a;
      const Cell cellA{cell.k, partA, a, cell.t}, cellB{cell.k, partB, b, cell.t};
      const Wheel* wheelA = findWheel(table, cellA);
      if (!wheelA) continue;  // part A must be a wheel of the table
      const Wheel* wheelB = findWheel(table, cellB);
      Wheel searched;
      if (!wheelB) {
        // Only parts outside the table's pool sizes, with m > t, are searched.
        if (partB <= 25 || partB > 30 || b == cell.t) continue;
        auto found = anneal(cellB, {}, seconds / 5, seed, 0, "");
        if (!found) continue;
        searched = found->wheel;
        wheelB = &searched;
      }
      BuiltWheel combined{*wheelA, "pool split " + std::to_string(partA) + "+" +
                                       std::to_string(partB) + ": (" + cellA.innerKey() +
                                       ") wheel on " + std::to_string(partA) + " + (" +
                                       cellB.innerKey() + ") wheel on " + std::to_string(partB)};
      for (Ticket t : *wheelB) {
        for (int& p : t)
          p += partA;
        combined.wheel.push_back(t);
      }
      consider(best, std::move(combined));
    }
  }
  return best;
}

// A wheel on v - 1 positions covers the m-subsets without position v; for those with it, a
// (k-1, v-1, m-1, t-1) wheel with position v added to every ticket. That part comes from the
// table, or is searched when the table has no such wheel.
std::optional<BuiltWheel> extensionWheel(const Cell& cell, const WheelTable& table, double seconds,
                                         std::uint64_t seed) {
  if (cell.t < 2 || cell.k < 2) return std::nullopt;
  const Cell without{cell.k, cell.v - 1, cell.m, cell.t};
  const Cell through{cell.k - 1, cell.v - 1, cell.m - 1, cell.t - 1};
  const Wheel* a = findWheel(table, without);
  if (!a) return std::nullopt;
  const Wheel* b = findWheel(table, through);
  Wheel searched;
  if (!b) {
    if (through.t > through.k || through.m > through.v) return std::nullopt;
    auto found = anneal(through, {}, seconds, seed, lowerBound(through).tickets, "");
    if (!found) return std::nullopt;
    searched = std::move(found->wheel);
    b = &searched;
  }
  BuiltWheel combined{*a, "extension: (" + without.label() + ") + position " +
                              std::to_string(cell.v) + " on a (" + through.label() + ") wheel"};
  for (Ticket t : *b) {
    t.push_back(cell.v);
    combined.wheel.push_back(t);
  }
  return combined;
}

// From a (k+1, v+1, t+1, t+1) wheel: its tickets through one position, that position removed,
// hold every t-subset of the others. The position with the fewest tickets is taken.
std::optional<BuiltWheel> derivedWheel(const Cell& cell, const WheelTable& table) {
  if (cell.m != cell.t) return std::nullopt;
  const Cell parent{cell.k + 1, cell.v + 1, cell.t + 1, cell.t + 1};
  const Wheel* w = findWheel(table, parent);
  if (!w) return std::nullopt;
  std::optional<BuiltWheel> best;
  for (int x = 1; x <= parent.v; ++x) {
    BuiltWheel derived{
        {}, "derived from (" + parent.label() + ") through position " + std::to_string(x)};
    for (const auto& ticket : *w) {
      if (std::find(ticket.begin(), ticket.end(), x) == ticket.end()) continue;
      Ticket t;
      for (int p : ticket) {
        if (p != x) t.push_back(p < x ? p : p - 1);
      }
      derived.wheel.push_back(t);
    }
    consider(best, std::move(derived));
  }
  return best;
}

// The best group-invariant wheel over the candidate groups, each given an equal share of time.
std::optional<BuiltWheel> bestOrbitWheel(const Cell& cell, double seconds, std::uint64_t seed,
                                         const std::string& namePart) {
  const auto groups = candidateGroups(cell.v, namePart);
  std::optional<BuiltWheel> best;
  for (const auto& group : groups) {
    auto found = orbitWheel(cell.v, cell.k, cell.m, cell.t, group,
                            seconds / static_cast<double>(groups.size()), seed);
    if (found) consider(best, {toWheel(found->tickets), "orbits of " + found->group});
  }
  return best;
}

}  // namespace

std::optional<BuiltWheel> buildWheel(const Cell& cell, const WheelTable& table,
                                     const BuildOptions& options) {
  for (const auto& given : givenWheels()) {
    if (given.cell == cell) return BuiltWheel{given.tickets, "given"};
  }
  const Wheel* current = findWheel(table, cell);
  const long long target = options.target > 0 ? options.target : lowerBound(cell).tickets;
  std::optional<BuiltWheel> best;
  if (cell.k == 6 && cell.v == 22 && cell.m == 3 && cell.t == 3) {
    consider(best, {toWheel(steiner3622()), "S(3,6,22) from the Golay code"});
  }
  if (auto octad = octadWheel(cell, current, options.seconds, options.seed)) {
    consider(best, std::move(*octad));
    if (cell.v >= 19) return best;  // the reference counts from 19 positions on
  }
  if (auto split = splitWheel(cell, table, options.seconds, options.seed)) {
    consider(best, std::move(*split));
    if (cell.v > 25) return best;  // the parts are improved as wheels of their own
  }
  if (auto derived = derivedWheel(cell, table)) consider(best, std::move(*derived));
  if (auto extended = extensionWheel(cell, table, options.seconds / 4, options.seed)) {
    consider(best, std::move(*extended));
  }
  if (best && static_cast<long long>(best->wheel.size()) <= target) return best;
  double annealSeconds = options.seconds;
  if (options.orbitShare > 0) {
    if (auto orbit = bestOrbitWheel(cell, options.seconds * options.orbitShare, options.seed,
                                    options.groups)) {
      consider(best, std::move(*orbit));
    }
    annealSeconds = options.seconds * (1 - options.orbitShare);
  }
  // Anneal from the best start at hand: the current wheel, a construction, or nothing (greedy).
  const Wheel* start = current;
  const std::string search = localSearchName(cell);
  std::string method = "greedy + " + search;
  if (current) {
    method = options.currentMethod.empty() ? search : options.currentMethod;
    if (!method.ends_with(search)) method += " + " + search;
  }
  if (best && (!start || best->wheel.size() < start->size())) {
    start = &best->wheel;
    method = best->method + " + " + search;
  }
  if (auto annealed =
          anneal(cell, start ? *start : Wheel{}, annealSeconds, options.seed, target, method)) {
    if (!best || annealed->wheel.size() < best->wheel.size()) best = std::move(annealed);
  }
  return best;
}

}  // namespace wheels
