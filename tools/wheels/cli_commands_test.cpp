#include "tools/wheels/cli_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tools/wheels/golay_designs.h"
#include "tools/wheels/inventory.h"
#include "tools/wheels/wheel_table.h"

namespace wheels {
namespace {

// Every 5-subset of 1..12 (792 tickets): a wheel for any 5-number cell on 12 positions.
Wheel allFiveSubsetsOf12() {
  Wheel all;
  for (int a = 1; a <= 12; ++a)
    for (int b = a + 1; b <= 12; ++b)
      for (int c = b + 1; c <= 12; ++c)
        for (int d = c + 1; d <= 12; ++d)
          for (int e = d + 1; e <= 12; ++e)
            all.push_back({a, b, c, d, e});
  return all;
}

// Constructions from other wheels are redone after `improve`, even for wheels it did not visit:
// the 12-position "5,3" wheel (all 792 five-subsets) becomes the two 6-position "3,3" wheels, and
// the 21-position "3,3" wheel (S(3,6,22) with position 22 moved to a free one, plus a spare ticket)
// becomes the deletion of a position from S(3,6,22).
TEST(ImproveCommand, RebuildsWheelsMadeFromOtherWheels) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wheels_cli_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto tablePath = (dir / "table.json").string();
  const auto methodsPath = (dir / "methods.json").string();
  const Wheel all = allFiveSubsetsOf12();
  Wheel steiner, moved;
  for (const auto& block : steiner3622()) {
    Ticket t;
    for (int p : block)
      t.push_back(p + 1);
    steiner.push_back(t);
    if (t.back() == 22) {
      t.pop_back();
      int free = 1;
      while (std::find(t.begin(), t.end(), free) != t.end())
        ++free;
      t.insert(std::lower_bound(t.begin(), t.end(), free), free);
    }
    moved.push_back(t);
  }
  moved.push_back({2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(writeWheelTable(tablePath, {{{5, 6, 3, 3}, givenWheels()[2].tickets},
                                          {{5, 12, 5, 3}, all},
                                          {{6, 21, 3, 3}, moved},
                                          {{6, 22, 3, 3}, steiner}}));
  std::ostringstream out, err;
  // "--only 0,0" visits no wheel, so only the rebuilding runs.
  EXPECT_EQ(runCommand({"improve", tablePath, "--only", "0,0", "--methods", methodsPath}, out, err),
            0)
      << err.str();
  const auto table = readWheelTable(tablePath);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->at(Cell{5, 12, 5, 3}).size(), 8u) << out.str();
  EXPECT_EQ(table->at(Cell{5, 6, 3, 3}).size(), 4u);
  EXPECT_EQ(table->at(Cell{6, 21, 3, 3}).size(), 77u) << out.str();
  EXPECT_NE(out.str().find("5,12 -> 5,3: 792 -> 8"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("6,21 -> 3,3: 78 -> 77"), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

// With --checkpoint 0 every smaller wheel a search reaches is verified and written at once, so a
// run stopped early keeps it; the cell's closing line reports the wheel left in the file.
TEST(ImproveCommand, WritesWheelsReachedOnTheWay) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wheels_cli_progress_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto tablePath = (dir / "table.json").string();
  const Wheel all = allFiveSubsetsOf12();
  ASSERT_TRUE(writeWheelTable(tablePath, {{{5, 12, 4, 4}, all}}));
  std::ostringstream out, err;
  EXPECT_EQ(
      runCommand({"improve", tablePath, "--only", "5,12:4,4", "--seconds", "1", "--orbit-share",
                  "0", "--checkpoint", "0", "--methods", (dir / "methods.json").string()},
                 out, err),
      0)
      << err.str();
  EXPECT_NE(out.str().find("5,12 -> 4,4: 792 -> "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(" so far (replaced, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("improve: 1 wheels replaced"), std::string::npos) << out.str();
  const auto table = readWheelTable(tablePath);
  ASSERT_TRUE(table);
  const std::string closing = "5,12 -> 4,4: 792 -> " +
                              std::to_string(table->at(Cell{5, 12, 4, 4}).size()) +
                              " (reference 113, replaced, ";
  EXPECT_NE(out.str().find(closing), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

TEST(ImproveCommand, RejectsBadFractions) {
  for (const char* option : {"--orbit-share", "--start-margin", "--checkpoint"}) {
    for (const char* value : {"x", "-0.5", "0.5s"}) {
      std::ostringstream out, err;
      EXPECT_EQ(runCommand({"improve", "unused.json", option, value}, out, err), 2)
          << option << " " << value;
    }
  }
}

TEST(ImproveCommand, RejectsBadTemperatures) {
  for (const char* value : {"1", "0.1,1", "0,0", "1,0", "-1,0.1", "inf,0.1", "1,x", "1,0.1,2"}) {
    std::ostringstream out, err;
    EXPECT_EQ(runCommand({"improve", "unused.json", "--anneal", value}, out, err), 2) << value;
  }
}

}  // namespace
}  // namespace wheels
