// The wheel table's inventory: which wheels the shipped table holds (41 pool sizes, 235 wheels)
// and how many tickets each wheel of the reference table has, plus the six wheels the table
// carries exactly as given. The verifier checks a file against these keys; the report compares
// ticket counts against these numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wheels {

// One wheel's parameters: tickets of k positions over pool positions 1..v; whenever m positions
// are chosen, some ticket holds at least t of them. Ranges in the table: k in {5, 6},
// 6 <= v <= 49, 3 <= t <= m <= 7.
struct Cell {
  int k = 0;
  int v = 0;
  int m = 0;
  int t = 0;

  std::string outerKey() const;  // "k,v", e.g. "6,25"
  std::string innerKey() const;  // "m,t", e.g. "7,6"
  std::string label() const;     // "6,25 -> 7,6"
  friend bool operator==(const Cell&, const Cell&) = default;
  friend auto operator<=>(const Cell&, const Cell&) = default;
};

struct InventoryEntry {
  Cell cell;
  int referenceCount = 0;  // tickets in the reference table
};

// Every wheel of the table (235), ordered by k, v, m, t.
std::span<const InventoryEntry> inventory();

// The wheels of the second, backup file (181): the main inventory without "5,21".."5,25", the
// "5,5" wheels of "6,19" and "6,20", and every wheel of "6,21".."6,25" except "4,4".
std::vector<InventoryEntry> backupInventory();

// Sum of the reference counts of `entries`.
long long referenceTotal(std::span<const InventoryEntry> entries);

// The entry for a cell, if the table holds that wheel.
std::optional<InventoryEntry> findInventory(const Cell& cell);

// The six wheels the table carries exactly as given (1-based positions), with their cells.
struct GivenWheel {
  Cell cell;
  std::vector<std::vector<int>> tickets;
};
std::span<const GivenWheel> givenWheels();

}  // namespace wheels
