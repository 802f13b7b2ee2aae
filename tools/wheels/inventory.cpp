#include "tools/wheels/inventory.h"

#include <algorithm>
#include <array>

namespace wheels {
namespace {

constexpr int kNone = 0;

struct Column {
  int m, t;
};

// Rows of the reference inventory: v, then one count per column (kNone: no wheel).
constexpr std::array<Column, 5> kFiveColumns{{{3, 3}, {4, 3}, {4, 4}, {5, 3}, {5, 4}}};
constexpr int kFiveRows[][6] = {
    {6, 4, kNone, 5, kNone, kNone},
    {7, 5, 3, 9, kNone, 3},
    {8, 8, 3, 20, kNone, 5},
    {9, 12, 5, 30, kNone, 9},
    {10, 17, 7, 51, 2, 14},
    {11, 20, 9, 66, 5, 22},
    {12, 29, 12, 113, 6, 35},
    {13, 34, 16, 157, 8, 48},
    {14, 43, 19, 230, 10, 69},
    {15, 55, 24, 295, 13, 95},
    {16, 65, 31, 405, 14, 132},
    {17, 68, 37, 491, 18, 176},
    {18, 94, 43, 664, 22, 214},
    {19, 108, 52, 846, 26, 284},
    {20, 133, 61, 1083, 32, 356},
    {21, 151, 72, 1246, 37, 433},
    {22, 172, 83, 1573, 40, 520},
    {23, 187, 94, 1771, 49, 636},
    {24, 231, 107, 2237, 54, 731},
    {25, 256, 121, 2614, 63, 900},
    {39, kNone, kNone, kNone, 240, kNone},
};

constexpr std::array<Column, 9> kSixColumns{
    {{3, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}, {7, 5}, {7, 6}}};
constexpr int kSixRows[][10] = {
    {7, 4, 5, kNone, 6, kNone, kNone, kNone, 1, kNone},
    {8, 4, 7, 3, 12, kNone, 1, 4, 1, kNone},
    {9, 7, 12, 3, 30, kNone, 3, 7, 3, 12},
    {10, 10, 20, 7, 50, kNone, 3, 14, 4, 30},
    {11, 11, 32, 10, 100, kNone, 5, 22, 9, 66},
    {12, 15, 41, 14, 132, kNone, 6, 38, 14, 132},
    {13, 21, 66, 21, 245, kNone, 10, 61, 24, 264},
    {14, 25, 80, 29, 371, kNone, 14, 98, 40, 471},
    {15, 31, 117, 40, 579, kNone, 19, 142, 63, 789},
    {16, 38, 152, 52, 808, kNone, 25, 224, 85, 1264},
    {17, 44, 188, 66, 1213, kNone, 33, 334, 135, 1954},
    {18, 48, 236, 81, 1547, kNone, 42, 484, 198, 2931},
    {19, 60, 325, 115, 2167, kNone, 54, 684, 284, 4284},
    {20, 71, 400, 142, 2800, kNone, 66, 845, 386, 6120},
    {21, 77, 496, kNone, 3863, kNone, kNone, 1123, 478, 8568},
    {22, 77, 580, kNone, 4659, kNone, kNone, 1452, 616, 11781},
    {23, 104, 720, kNone, 6156, kNone, 121, 1902, 834, 15939},
    {24, 116, 784, kNone, 7084, kNone, kNone, 2437, 1127, 21252},
    {25, 130, 992, 334, 9321, kNone, 166, kNone, 1480, 29040},
    {49, kNone, kNone, kNone, kNone, 163, kNone, kNone, kNone, kNone},
};

std::vector<InventoryEntry> buildInventory() {
  std::vector<InventoryEntry> all;
  for (const auto& row : kFiveRows) {
    for (std::size_t c = 0; c < kFiveColumns.size(); ++c) {
      if (row[c + 1] == kNone) continue;
      all.push_back({{5, row[0], kFiveColumns[c].m, kFiveColumns[c].t}, row[c + 1]});
    }
  }
  for (const auto& row : kSixRows) {
    for (std::size_t c = 0; c < kSixColumns.size(); ++c) {
      if (row[c + 1] == kNone) continue;
      all.push_back({{6, row[0], kSixColumns[c].m, kSixColumns[c].t}, row[c + 1]});
    }
  }
  std::sort(all.begin(), all.end(),
            [](const InventoryEntry& a, const InventoryEntry& b) { return a.cell < b.cell; });
  return all;
}

}  // namespace

std::string Cell::outerKey() const {
  return std::to_string(k) + "," + std::to_string(v);
}
std::string Cell::innerKey() const {
  return std::to_string(m) + "," + std::to_string(t);
}
std::string Cell::label() const {
  return outerKey() + " -> " + innerKey();
}

std::span<const InventoryEntry> inventory() {
  static const std::vector<InventoryEntry> all = buildInventory();
  return all;
}

std::vector<InventoryEntry> backupInventory() {
  std::vector<InventoryEntry> kept;
  for (const auto& e : inventory()) {
    const Cell& c = e.cell;
    if (c.k == 5 && c.v >= 21 && c.v <= 25) continue;
    if (c.k == 6 && (c.v == 19 || c.v == 20) && c.m == 5 && c.t == 5) continue;
    if (c.k == 6 && c.v >= 21 && c.v <= 25 && !(c.m == 4 && c.t == 4)) continue;
    kept.push_back(e);
  }
  return kept;
}

long long referenceTotal(std::span<const InventoryEntry> entries) {
  long long total = 0;
  for (const auto& e : entries)
    total += e.referenceCount;
  return total;
}

std::optional<InventoryEntry> findInventory(const Cell& cell) {
  for (const auto& e : inventory()) {
    if (e.cell == cell) return e;
  }
  return std::nullopt;
}

std::span<const GivenWheel> givenWheels() {
  static const std::vector<GivenWheel> given = {
      {{5, 10, 5, 3}, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
      {{5, 7, 4, 3}, {{1, 2, 3, 4, 5}, {1, 2, 3, 5, 6}, {1, 3, 4, 6, 7}}},
      {{5, 6, 3, 3}, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 6}, {1, 2, 4, 5, 6}}},
      {{6, 8, 6, 4}, {{1, 2, 3, 4, 5, 6}}},
      {{6, 10, 6, 4}, {{1, 2, 4, 5, 6, 9}, {1, 3, 5, 6, 7, 9}, {2, 3, 4, 7, 8, 10}}},
      {{6, 10, 7, 5},
       {{1, 2, 4, 5, 9, 10}, {1, 3, 6, 7, 8, 10}, {2, 3, 4, 5, 6, 9}, {2, 4, 5, 7, 8, 9}}},
  };
  return given;
}

}  // namespace wheels
