// Builds one wheel of the table by the methods that apply to its cell, and keeps the smallest:
// the given wheels as they stand, designs from the Golay code, splits of the pool into two parts
// whose wheels combine, and annealing (from scratch, from the current wheel, or extending the
// wheel on one position fewer).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/wheel_table.h"

namespace wheels {

struct BuiltWheel {
  Wheel wheel;         // 1-based tickets, ascending, no repeats
  std::string method;  // how it was made, for the report
};

struct BuildOptions {
  double seconds = 10;        // annealing budget for this wheel, > 0
  std::uint64_t seed = 1;     // recorded with the result; the same seed repeats a run's choices
  long long target = 0;       // stop annealing at this many tickets (0: the lower bound)
  std::string currentMethod;  // how the table's current wheel was made ("" if unknown)
  double orbitShare = 0.5;    // part of `seconds` for group-invariant wheels (0: none), < 1
  std::string groups;         // only the candidate groups whose name holds this ("": all)
  // The local search runs from every start at hand (the current wheel, each construction, each
  // group's orbit wheel) at most this fraction larger than the smallest, each for an equal share
  // of the time; a slightly larger start can lead further. >= 0.
  double startMargin = 0.1;
  // Also search from a greedy wheel, whatever its size: on small cells a fresh start can end
  // below the table's wheel, which the search from it no longer leaves.
  bool fromGreedy = false;
  // Annealing temperatures (SearchOptions::hot and cold) of every annealing run, the search for
  // an extension's missing part included. The 7,6 wheels' search is weighted tabu, which has none.
  double annealHot = SearchOptions{}.hot;
  double annealCold = SearchOptions{}.cold;
  long long annealCycle = SearchOptions{}.cycleSteps;  // SearchOptions::cycleSteps, >= 1
  // Called with the wheels for the cell that the local searches reach (not yet verified), at
  // most once every `progressSeconds` per search (SearchOptions::onProgress), so that a long
  // run's caller can keep them should the run be stopped; a searched part of a pool split comes
  // and a searched missing part of an extension come as the whole wheel. It may replace the
  // caller's table entry for the cell (nothing else) while the build runs. The search of the
  // 7,6 wheels' tickets through position 25 does not report.
  std::function<void(const BuiltWheel&)> onProgress = nullptr;
  double progressSeconds = 60;
};

// 0-based blocks as a wheel: 1-based tickets, ascending, no repeats.
Wheel toWheel(const std::vector<Block>& blocks);

// The best wheel the methods find for `cell` within the budget, starting from `table`'s current
// wheels (which may lack the cell). Returns nothing only if no method completed a covering.
std::optional<BuiltWheel> buildWheel(const Cell& cell, const WheelTable& table,
                                     const BuildOptions& options);

// The smallest wheel for `cell` made by splitting the pool into two parts whose wheels are in
// `table` (no search): when any m drawn positions put at least a into part A or at least b into
// part B (a + b = m + 1), an (A, k, a, t) and a (B, k, b, t) wheel together are a wheel. Every
// split A + B = v is tried. Nothing when m + 1 < 2t or no pair of parts is in the table.
std::optional<BuiltWheel> splitWheelFromTable(const Cell& cell, const WheelTable& table);

// The smallest wheel for `cell` made from the table's (k, v + 1, m, t) wheel by deleting one
// position (replaced in the tickets that held it by a position they lack), without the tickets
// that then cover nothing alone. Nothing when the table lacks that wheel.
std::optional<BuiltWheel> deletionWheelFromTable(const Cell& cell, const WheelTable& table);

// The extension of the table's (k, v - 1, m, t) wheel by its (k - 1, v - 1, m - 1, t - 1) wheel
// with position v added to every ticket (no search: nothing when either is missing).
std::optional<BuiltWheel> extensionWheelFromTable(const Cell& cell, const WheelTable& table);

// The tickets through one position of the table's (k + 1, v + 1, t + 1, t + 1) wheel, that
// position removed (m = t only; nothing when the table lacks that wheel).
std::optional<BuiltWheel> derivedWheelFromTable(const Cell& cell, const WheelTable& table);

}  // namespace wheels
