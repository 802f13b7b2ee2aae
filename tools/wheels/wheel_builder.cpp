#include "tools/wheels/wheel_builder.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <set>
#include <utility>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/golay_designs.h"
#include "tools/wheels/lower_bound.h"
#include "tools/wheels/orbit_covering.h"
#include "tools/wheels/weighted_search.h"

namespace wheels {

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

namespace {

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

// The starts worth a local search: distinct wheels at most `margin` larger than the smallest,
// smallest first.
std::vector<BuiltWheel> startsWithin(std::vector<BuiltWheel> starts, double margin) {
  std::erase_if(starts, [](const BuiltWheel& s) { return s.wheel.empty(); });
  std::stable_sort(starts.begin(), starts.end(), [](const BuiltWheel& a, const BuiltWheel& b) {
    return a.wheel.size() < b.wheel.size();
  });
  std::vector<BuiltWheel> kept;
  for (auto& s : starts) {
    if (static_cast<double>(s.wheel.size()) >
        static_cast<double>(starts.front().wheel.size()) * (1 + margin)) {
      break;
    }
    const bool repeated = std::any_of(kept.begin(), kept.end(),
                                      [&](const BuiltWheel& k) { return k.wheel == s.wheel; });
    if (!repeated) kept.push_back(std::move(s));
  }
  return kept;
}

// The local search for a cell: annealing for coverings (m = t); for the lotto cells (m > t) the
// weighted tabu search for half the time, where annealing used to stall higher, then annealing
// from where it ended, which, at a hundred times the tabu search's steps a second, still finds
// tickets to spare that the tabu search does not (6,20 -> 6,5 998 -> 993 in 30 s).
std::string localSearchName(const Cell& cell) {
  return cell.m > cell.t ? "weighted tabu + annealing" : "annealing";
}

// What the local searches of a build share: the annealing schedule (SearchOptions::hot, cold and
// cycleSteps) and where the wheels they reach go (BuildOptions::onProgress).
struct SearchSettings {
  double hot = SearchOptions{}.hot;
  double cold = SearchOptions{}.cold;
  long long cycleSteps = SearchOptions{}.cycleSteps;
  std::function<void(const BuiltWheel&)> onProgress = nullptr;
  double progressSeconds = 60;
};

// One run of one local search from `start` (empty: greedy).
std::optional<BuiltWheel> searchOnce(const Cell& cell, bool weightedTabu, const Wheel& start,
                                     double seconds, std::uint64_t seed, long long target,
                                     std::string method, const SearchSettings& settings) {
  CoveringProblem problem{cell.v, cell.k, cell.m, cell.t, {}, {}};
  SearchOptions options{seconds,      static_cast<int>(target), seed, toBlocks(start), settings.hot,
                        settings.cold};
  options.cycleSteps = settings.cycleSteps;
  if (settings.onProgress) {
    options.onProgress = [&](const std::vector<Block>& tickets) {
      settings.onProgress({toWheel(tickets), method});
    };
    options.progressSeconds = settings.progressSeconds;
  }
  const SearchResult found =
      weightedTabu ? weightedSearch(problem, options) : searchCovering(problem, options);
  if (!found.complete) return std::nullopt;
  return BuiltWheel{toWheel(found.tickets), std::move(method)};
}

// Runs the cell's local search, starting from `start` (empty: greedy).
std::optional<BuiltWheel> localSearch(const Cell& cell, const Wheel& start, double seconds,
                                      std::uint64_t seed, long long target, std::string method,
                                      const SearchSettings& settings = {}) {
  if (cell.m == cell.t) {
    return searchOnce(cell, false, start, seconds, seed, target, method, settings);
  }
  std::optional<BuiltWheel> tabu =
      searchOnce(cell, true, start, seconds / 2, seed, target, method, settings);
  if (tabu && static_cast<long long>(tabu->wheel.size()) <= target) return tabu;
  std::optional<BuiltWheel> annealed = searchOnce(cell, false, tabu ? tabu->wheel : start,
                                                  seconds / 2, seed, target, method, settings);
  if (annealed && (!tabu || annealed->wheel.size() < tabu->wheel.size())) return annealed;
  return tabu;
}

// 7,6 wheels: every 7-subset must hold a whole ticket. The hexads inside octads do this on up to
// 24 positions; on 25 they stay, and the tickets through position 25 (5-subsets of the 24 that
// every 6-subset outside an octad must contain) come from orbits of automorphisms of the code
// and local search from each of the best starts.
std::optional<BuiltWheel> octadWheel(const Cell& cell, const Wheel* current,
                                     const BuildOptions& options) {
  if (cell.k != 6 || cell.m != 7 || cell.t != 6 || cell.v < 9 || cell.v > 25) return std::nullopt;
  if (cell.v <= 24) return BuiltWheel{toWheel(octadHexads(cell.v)), "octad hexads of S(5,8,24)"};
  const CoveringProblem problem{25, 6, 7, 6, octadHexads(24), {24}};
  std::vector<BuiltWheel> starts;  // tickets through position 25 only
  if (current) {
    BuiltWheel through{{},
                       options.currentMethod.empty() ? "octad hexads on 24 + tickets through 25"
                                                     : options.currentMethod};
    for (const auto& ticket : *current) {
      if (ticket.back() == 25) through.wheel.push_back(ticket);
    }
    starts.push_back(std::move(through));
  }
  const auto groups = golayGroups(25, options.groups);
  const double orbitSeconds =
      options.seconds * std::max(options.orbitShare, 0.25) / static_cast<double>(groups.size());
  for (const auto& group : groups) {
    const auto orbit =
        orbitWheel(25, 6, 7, 6, group, orbitSeconds, options.seed, problem.fixed, Mask{1} << 24);
    if (orbit) {
      starts.push_back(
          {toWheel(orbit->tickets),
           "octad hexads on 24 + tickets through 25 from orbits of the " + orbit->group});
    }
  }
  starts = startsWithin(std::move(starts), options.startMargin);
  if (starts.empty()) return std::nullopt;
  const double share = options.seconds * (1 - std::max(options.orbitShare, 0.25)) /
                       static_cast<double>(starts.size());
  std::optional<BuiltWheel> best;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    BuiltWheel found = starts[i];
    const SearchResult searched =
        weightedSearch(problem, {share, 0, options.seed + i, toBlocks(starts[i].wheel)});
    if (searched.complete && searched.tickets.size() < found.wheel.size()) {
      found = {toWheel(searched.tickets), starts[i].method};
      if (!found.method.ends_with("weighted tabu")) found.method += " + weighted tabu";
    }
    consider(best, std::move(found));
  }
  if (!best) return std::nullopt;
  for (const auto& b : problem.fixed) {
    Ticket t;
    for (int p : b)
      t.push_back(p + 1);
    best->wheel.push_back(t);
  }
  std::sort(best->wheel.begin(), best->wheel.end());
  return best;
}

// The tickets of `wheel` that lie wholly above position `offset`, shifted down by it.
Wheel ticketsAbove(const Wheel& wheel, int offset) {
  Wheel part;
  for (Ticket t : wheel) {
    if (t.front() <= offset) continue;
    for (int& p : t)
      p -= offset;
    part.push_back(std::move(t));
  }
  return part;
}

// Part A's tickets, then part B's with its positions moved past part A's.
BuiltWheel joinedParts(const Wheel& a, const Wheel& b, int partA, std::string method) {
  BuiltWheel joined{a, std::move(method)};
  for (Ticket t : b) {
    for (int& p : t)
      p += partA;
    joined.wheel.push_back(std::move(t));
  }
  return joined;
}

// m > t: when any m drawn positions put at least a of them into part A or at least b into part B
// (a + b = m + 1), an (A, k, a, t) wheel and a (B, k, b, t) wheel together are a wheel. Part A
// must be a wheel of the table; part B is taken from the table, or (given `search`) built like a
// wheel of its own when its pool size is outside the table's: orbits and local search, from the
// tickets of `current` (the cell's wheel now) that lie in part B, so that a long search for the
// part goes on from where the last one stopped.
std::optional<BuiltWheel> splitWheel(const Cell& cell, const WheelTable& table,
                                     const BuildOptions* search, const Wheel* current) {
  if (cell.m + 1 < 2 * cell.t) return std::nullopt;
  // When the current wheel is a split, only that split's part is searched again, with all the
  // time: the other splits were left behind by a wide margin.
  int searchedA = 0;
  if (search && search->currentMethod.starts_with("pool split ")) {
    searchedA = std::atoi(search->currentMethod.c_str() + std::string("pool split ").size());
  }
  std::optional<BuiltWheel> best;
  for (int partA = cell.k; partA <= cell.v - cell.k; ++partA) {
    const int partB = cell.v - partA;
    for (int a = cell.t; a <= cell.m + 1 - cell.t; ++a) {
      const int b = cell.m + 1 - a;
      const Cell cellA{cell.k, partA, a, cell.t}, cellB{cell.k, partB, b, cell.t};
      const Wheel* wheelA = findWheel(table, cellA);
      if (!wheelA) continue;
      const Wheel* wheelB = findWheel(table, cellB);
      const std::string label = "pool split " + std::to_string(partA) + "+" +
                                std::to_string(partB) + ": (" + cellA.innerKey() + ") wheel on " +
                                std::to_string(partA) + " + (" + cellB.innerKey() + ") wheel on " +
                                std::to_string(partB);
      Wheel searched;
      std::string partMethod;
      if (!wheelB) {
        // Only parts outside the table's pool sizes, with m > t, are searched.
        if (!search || partB <= 25 || partB > 30 || b == cell.t) continue;
        if (searchedA > 0 && partA != searchedA) continue;
        WheelTable partTable;
        if (current) {
          if (Wheel part = ticketsAbove(*current, partA); !part.empty()) {
            partTable[cellB] = std::move(part);
          }
        }
        BuildOptions partOptions = *search;
        partOptions.seconds = searchedA > 0 ? search->seconds : search->seconds / 5;
        partOptions.target = 0;
        // The part's method, as the current wheel's method records it in parentheses.
        const std::string prefix = label + " (";
        partOptions.currentMethod =
            search->currentMethod.starts_with(prefix) && search->currentMethod.ends_with(")")
                ? search->currentMethod.substr(prefix.size(),
                                               search->currentMethod.size() - prefix.size() - 1)
                : "";
        if (search->onProgress) {
          partOptions.onProgress = [&](const BuiltWheel& part) {
            search->onProgress(
                joinedParts(*wheelA, part.wheel, partA, label + " (" + part.method + ")"));
          };
        }
        auto found = buildWheel(cellB, partTable, partOptions);
        if (!found) continue;
        searched = std::move(found->wheel);
        wheelB = &searched;
        partMethod = " (" + found->method + ")";
      }
      consider(best, joinedParts(*wheelA, *wheelB, partA, label + partMethod));
    }
  }
  return best;
}

// The (k, v - 1, m, t) wheel `a` plus position v added to every ticket of `b`.
BuiltWheel extended(const Cell& cell, const Wheel& a, const Wheel& b) {
  const Cell without{cell.k, cell.v - 1, cell.m, cell.t};
  const Cell through{cell.k - 1, cell.v - 1, cell.m - 1, cell.t - 1};
  BuiltWheel combined{a, "extension: (" + without.label() + ") + position " +
                             std::to_string(cell.v) + " on a (" + through.label() + ") wheel"};
  for (Ticket t : b) {
    t.push_back(cell.v);
    combined.wheel.push_back(t);
  }
  return combined;
}

// A wheel on v - 1 positions covers the m-subsets without position v; for those with it, a
// (k-1, v-1, m-1, t-1) wheel with position v added to every ticket. That part comes from the
// table, or is searched when the table has no such wheel (what that search reaches goes to
// `settings.onProgress` as the whole wheel).
std::optional<BuiltWheel> extensionWheel(const Cell& cell, const WheelTable& table, double seconds,
                                         std::uint64_t seed, const SearchSettings& settings) {
  if (cell.t < 2 || cell.k < 2) return std::nullopt;
  const Cell without{cell.k, cell.v - 1, cell.m, cell.t};
  const Cell through{cell.k - 1, cell.v - 1, cell.m - 1, cell.t - 1};
  const Wheel* a = findWheel(table, without);
  if (!a) return std::nullopt;
  if (const Wheel* b = findWheel(table, through)) return extended(cell, *a, *b);
  if (through.t > through.k || through.m > through.v) return std::nullopt;
  SearchSettings partSettings = settings;
  if (settings.onProgress) {
    partSettings.onProgress = [&](const BuiltWheel& part) {
      settings.onProgress(extended(cell, *a, part.wheel));
    };
  }
  auto found =
      localSearch(through, {}, seconds, seed, lowerBound(through).tickets, "", partSettings);
  if (!found) return std::nullopt;
  return extended(cell, *a, found->wheel);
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

// Drops, in ticket order, every ticket all of whose covered m-subsets some other ticket left in
// the wheel also covers.
Wheel withoutRedundantTickets(const Cell& cell, Wheel wheel) {
  std::vector<Mask> masks;
  for (const auto& t : wheel) {
    Mask m = 0;
    for (int p : t)
      m |= Mask{1} << (p - 1);
    masks.push_back(m);
  }
  std::vector<std::uint32_t> count(kBinom.c[cell.v][cell.m], 0);
  for (Mask m : masks)
    forEachCovered(m, cell.v, cell.m, cell.t, [&](Mask s) { ++count[rankOf(s)]; });
  std::vector<std::size_t> order(wheel.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<char> dropped(wheel.size(), 0);
  for (std::size_t i : order) {
    bool redundant = true;
    forEachCovered(masks[i], cell.v, cell.m, cell.t,
                   [&](Mask s) { redundant = redundant && count[rankOf(s)] > 1; });
    if (!redundant) continue;
    dropped[i] = 1;
    forEachCovered(masks[i], cell.v, cell.m, cell.t, [&](Mask s) { --count[rankOf(s)]; });
  }
  Wheel kept;
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    if (!dropped[i]) kept.push_back(std::move(wheel[i]));
  }
  return kept;
}

// From the wheel on one position more: position x deleted, and in every ticket that held it
// replaced by the first position not in it (when that gives a ticket already there, the other
// positions lie in that ticket and this one is dropped), then redundant tickets dropped. Any m
// positions of the v avoid x, so every ticket still meets them as before. The best x is taken.
std::optional<BuiltWheel> deletionWheel(const Cell& cell, const WheelTable& table) {
  const Cell parent{cell.k, cell.v + 1, cell.m, cell.t};
  const Wheel* w = findWheel(table, parent);
  if (!w || kBinom.c[cell.v][cell.m] >= (std::uint64_t{1} << 26)) return std::nullopt;
  std::optional<BuiltWheel> best;
  for (int x = 1; x <= parent.v; ++x) {
    std::set<Ticket> kept;
    std::vector<Ticket> reduced;  // tickets that held x, without it
    for (const auto& ticket : *w) {
      Ticket t;
      for (int p : ticket) {
        if (p != x) t.push_back(p < x ? p : p - 1);
      }
      if (static_cast<int>(t.size()) == cell.k) {
        kept.insert(t);
      } else {
        reduced.push_back(t);
      }
    }
    for (Ticket t : reduced) {
      int y = 1;
      for (int p : t) {
        if (p == y) ++y;
      }
      t.insert(std::upper_bound(t.begin(), t.end(), y), y);
      kept.insert(t);
    }
    consider(best, {withoutRedundantTickets(cell, Wheel(kept.begin(), kept.end())),
                    "deletion: (" + parent.label() + ") without position " + std::to_string(x)});
  }
  return best;
}

// The group-invariant wheel of every candidate group. A first pass gives each group an equal
// share of a third of the time; the searches over the orbits of the few groups whose wheels came
// out smallest then get the rest, since the winners are few and more restarts move them further.
std::vector<BuiltWheel> orbitWheels(const Cell& cell, double seconds, std::uint64_t seed,
                                    const std::string& namePart) {
  const auto groups = candidateGroups(cell.v, namePart);
  if (groups.empty()) return {};
  const std::size_t finalists =
      groups.size() < 4 ? 0 : std::max<std::size_t>(2, groups.size() / 10);
  const double firstPass = finalists == 0 ? seconds : seconds / 3;
  // A group's orbit wheel; none when the search found no covering.
  auto searched = [&](std::size_t g, double share, std::uint64_t runSeed) -> std::optional<Wheel> {
    auto orbit = orbitWheel(cell.v, cell.k, cell.m, cell.t, groups[g], share, runSeed);
    if (!orbit || orbit->tickets.empty()) return std::nullopt;
    return toWheel(orbit->tickets);
  };
  std::vector<std::pair<std::size_t, BuiltWheel>> found;  // group index, wheel
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (auto wheel = searched(g, firstPass / static_cast<double>(groups.size()), seed)) {
      found.push_back({g, {std::move(*wheel), "orbits of " + groups[g].name}});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.wheel.size() < b.second.wheel.size();
  });
  const std::size_t rerun = std::min(finalists, found.size());
  for (std::size_t i = 0; i < rerun; ++i) {
    auto& [g, kept] = found[i];
    auto wheel = searched(g, (seconds - firstPass) / static_cast<double>(rerun), seed + 1 + i);
    if (wheel && wheel->size() < kept.wheel.size()) kept.wheel = std::move(*wheel);
  }
  std::vector<BuiltWheel> wheels;
  for (auto& [g, wheel] : found)
    wheels.push_back(std::move(wheel));
  return wheels;
}

// The cell's local search from each start (an empty start: from greedy), each for an equal
// share of `seconds` with its own seed; the smallest wheel it reaches.
std::optional<BuiltWheel> searchFromStarts(const Cell& cell, std::vector<BuiltWheel> starts,
                                           double seconds, std::uint64_t seed, long long target,
                                           const SearchSettings& settings) {
  const std::string search = localSearchName(cell);
  if (starts.empty()) starts.push_back({{}, "greedy"});
  std::optional<BuiltWheel> best;
  const double share = seconds / static_cast<double>(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    std::string method = starts[i].method;
    if (!method.ends_with(search)) method += " + " + search;
    if (auto found =
            localSearch(cell, starts[i].wheel, share, seed + i, target, method, settings)) {
      consider(best, std::move(*found));
    }
    if (best && static_cast<long long>(best->wheel.size()) <= target) break;
  }
  return best;
}

}  // namespace

std::optional<BuiltWheel> buildWheel(const Cell& cell, const WheelTable& table,
                                     const BuildOptions& options) {
  for (const auto& given : givenWheels()) {
    if (given.cell == cell) return BuiltWheel{given.tickets, "given"};
  }
  // A copy: `options.onProgress` may replace the table's wheel while the searches run.
  const Wheel* held = findWheel(table, cell);
  const std::optional<Wheel> currentCopy = held ? std::optional<Wheel>(*held) : std::nullopt;
  const Wheel* current = currentCopy ? &*currentCopy : nullptr;
  const long long target = options.target > 0 ? options.target : lowerBound(cell).tickets;
  std::optional<BuiltWheel> best;
  std::vector<BuiltWheel> starts;
  auto candidate = [&](BuiltWheel built) {
    consider(best, built);
    starts.push_back(std::move(built));
  };
  if (cell.k == 6 && cell.v == 22 && cell.m == 3 && cell.t == 3) {
    candidate({toWheel(steiner3622()), "S(3,6,22) from the Golay code"});
  }
  if (auto octad = octadWheel(cell, current, options)) {
    consider(best, std::move(*octad));
    if (cell.v >= 19) return best;  // the reference counts from 19 positions on
  }
  if (auto split = splitWheel(cell, table, &options, current)) {
    candidate(std::move(*split));
    if (cell.v > 25) return best;  // the parts are improved as wheels of their own
  }
  if (auto derived = derivedWheel(cell, table)) candidate(std::move(*derived));
  if (auto deleted = deletionWheel(cell, table)) candidate(std::move(*deleted));
  const SearchSettings settings{options.annealHot, options.annealCold, options.annealCycle,
                                options.onProgress, options.progressSeconds};
  if (auto extension = extensionWheel(cell, table, options.seconds / 4, options.seed, settings)) {
    candidate(std::move(*extension));
  }
  if (best && static_cast<long long>(best->wheel.size()) <= target) return best;
  double searchSeconds = options.seconds;
  if (options.orbitShare > 0) {
    for (auto& orbit :
         orbitWheels(cell, options.seconds * options.orbitShare, options.seed, options.groups)) {
      candidate(std::move(orbit));
    }
    searchSeconds = options.seconds * (1 - options.orbitShare);
  }
  if (current) {
    starts.push_back(
        {*current, options.currentMethod.empty() ? localSearchName(cell) : options.currentMethod});
  }
  starts = startsWithin(std::move(starts), options.startMargin);
  if (options.fromGreedy) starts.push_back({{}, "greedy"});
  if (auto searched = searchFromStarts(cell, std::move(starts), searchSeconds, options.seed, target,
                                       settings)) {
    consider(best, std::move(*searched));
  }
  return best;
}

std::optional<BuiltWheel> splitWheelFromTable(const Cell& cell, const WheelTable& table) {
  return splitWheel(cell, table, nullptr, nullptr);
}

std::optional<BuiltWheel> deletionWheelFromTable(const Cell& cell, const WheelTable& table) {
  return deletionWheel(cell, table);
}

std::optional<BuiltWheel> extensionWheelFromTable(const Cell& cell, const WheelTable& table) {
  if (!findWheel(table, {cell.k - 1, cell.v - 1, cell.m - 1, cell.t - 1})) return std::nullopt;
  return extensionWheel(cell, table, 0, 0, {});
}

std::optional<BuiltWheel> derivedWheelFromTable(const Cell& cell, const WheelTable& table) {
  return derivedWheel(cell, table);
}

}  // namespace wheels
