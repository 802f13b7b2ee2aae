// Independent check of a wheel table file. Shares nothing with the search code except the core's
// subset ranking: it reads the JSON itself and checks the covering property by marking, for every
// ticket, each m-subset the ticket meets in at least t positions, then scanning all C(v, m) marks.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/wheels/inventory.h"

namespace wheels {

struct VerificationFailure {
  std::string where;    // "file", an outer key such as "6,25", or a wheel such as "6,25 -> 7,6"
  std::string message;  // what is wrong, naming the offending value
};

struct VerificationReport {
  std::vector<VerificationFailure> failures;  // at most one line per wheel or key
  int outerKeys = 0;                          // outer keys found
  int wheels = 0;                             // wheels found
  long long tickets = 0;                      // tickets over all wheels found
  bool ok() const { return failures.empty(); }
};

// Number of m-subsets of positions 1..v that no ticket meets in at least t positions.
// Preconditions (checked by the caller): 1 <= t <= m <= v <= 64, every ticket strictly ascending
// within 1..v. Memory: C(v, m) bits. Throws lotto::LottoError kOverflow if C(v, m) does not fit.
std::uint64_t countUncovered(int v, int m, int t, std::span<const std::vector<int>> tickets);

// Checks one file's text: UTF-8 JSON on one line without whitespace or byte-order mark, one object
// whose members are exactly the outer keys of `expected`, each an object whose members are exactly
// that pool size's inner keys; keys written as "a,b" in plain decimal; no key repeated; every wheel
// a non-empty array of tickets, each exactly k integers in 1..v strictly ascending, no ticket
// repeated, and the covering property holds. With `requireAll` false, keys of `expected` that the
// file lacks are not reported (for checking a few wheels at a time). Never throws on bad input:
// every fault becomes a failure line.
VerificationReport verifyWheelTableText(std::string_view text,
                                        std::span<const InventoryEntry> expected,
                                        bool requireAll = true);

// The same checks on an already parsed table (no text-form checks, no repeated-key check).
VerificationReport verifyWheelTable(const nlohmann::json& table,
                                    std::span<const InventoryEntry> expected,
                                    bool requireAll = true);

}  // namespace wheels
