#include "tools/wheels/inventory.h"

#include <gtest/gtest.h>

#include <set>

namespace wheels {
namespace {

TEST(Inventory, HoldsTheTablesKeysAndTotals) {
  std::set<std::string> outer;
  for (const auto& e : inventory())
    outer.insert(e.cell.outerKey());
  EXPECT_EQ(outer.size(), 41u);
  EXPECT_EQ(inventory().size(), 235u);
  EXPECT_EQ(referenceTotal(inventory()), 191205);

  std::set<std::string> backupOuter;
  const auto backup = backupInventory();
  for (const auto& e : backup)
    backupOuter.insert(e.cell.outerKey());
  EXPECT_EQ(backupOuter.size(), 36u);
  EXPECT_EQ(backup.size(), 181u);
}

TEST(Inventory, EdgeCellsOfTheTable) {
  struct Case {
    Cell cell;
    int expected;  // 0: not in the table
  };
  const Case cases[] = {
      {{6, 25, 7, 6}, 29040}, {{6, 24, 5, 5}, 7084}, {{5, 39, 5, 3}, 240}, {{6, 49, 6, 3}, 163},
      {{6, 21, 3, 3}, 77},    {{6, 21, 5, 4}, 0},    {{6, 21, 6, 4}, 0},   {{6, 26, 3, 3}, 0},
      {{6, 7, 7, 5}, 1},      {{5, 6, 4, 3}, 0},     {{5, 10, 5, 3}, 2},
  };
  for (const auto& c : cases) {
    const auto found = findInventory(c.cell);
    EXPECT_EQ(found ? found->referenceCount : 0, c.expected) << c.cell.label();
  }
}

TEST(Inventory, GivenWheelsAreInTheInventoryWithTheirCounts) {
  for (const auto& given : givenWheels()) {
    const auto found = findInventory(given.cell);
    ASSERT_TRUE(found) << given.cell.label();
    EXPECT_EQ(static_cast<int>(given.tickets.size()), found->referenceCount) << given.cell.label();
  }
}

}  // namespace
}  // namespace wheels
