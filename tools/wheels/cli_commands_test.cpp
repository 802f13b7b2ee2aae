#include "tools/wheels/cli_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <sstream>

#include "tools/wheels/covering_search.h"
#include "tools/wheels/golay_designs.h"
#include "tools/wheels/inventory.h"
#include "tools/wheels/wheel_builder.h"
#include "tools/wheels/wheel_table.h"

namespace wheels {
namespace {

// All r-subsets of 1..v as a wheel (any r-number cell on v positions).
Wheel allSubsets(int v, int r) {
  Wheel all;
  for (unsigned bits = 0; bits < (1u << v); ++bits) {
    if (std::popcount(bits) != r) continue;
    Ticket t;
    for (int p = 0; p < v; ++p)
      if (bits >> p & 1u) t.push_back(p + 1);
    all.push_back(t);
  }
  std::sort(all.begin(), all.end());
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
  const Wheel all = allSubsets(12, 5);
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

// A searched (v, k, t, t) covering as a wheel.
Wheel searched(int v, int k, int t) {
  return toWheel(searchCovering({v, k, t, t, {}, {}}, {0.5, 0, 3, {}}).tickets);
}

// The rebuilding also redoes extensions and derived wheels: 6,12 "4,4" (all 924 six-subsets)
// becomes 6,11 "4,4" plus position 12 on 5,11 "3,3", and 5,11 "4,4" (all 462 five-subsets) the
// tickets through one position of 6,12 "5,5".
TEST(ImproveCommand, RebuildsExtensionsAndDerivedWheels) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wheels_cli_extension_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto tablePath = (dir / "table.json").string();
  const Wheel without = searched(11, 6, 4), through = searched(11, 5, 3),
              parent = searched(12, 6, 5);
  ASSERT_TRUE(writeWheelTable(tablePath, {{{6, 11, 4, 4}, without},
                                          {{5, 11, 3, 3}, through},
                                          {{6, 12, 4, 4}, allSubsets(12, 6)},
                                          {{6, 12, 5, 5}, parent},
                                          {{5, 11, 4, 4}, allSubsets(11, 5)}}));
  std::ostringstream out, err;
  EXPECT_EQ(runCommand({"improve", tablePath, "--only", "0,0", "--methods",
                        (dir / "methods.json").string()},
                       out, err),
            0)
      << err.str();
  const auto table = readWheelTable(tablePath);
  ASSERT_TRUE(table);
  EXPECT_LE(table->at(Cell{6, 12, 4, 4}).size(), without.size() + through.size()) << out.str();
  EXPECT_LE(table->at(Cell{5, 11, 4, 4}).size(), parent.size() * 6 / 12) << out.str();
  EXPECT_NE(out.str().find("6,12 -> 4,4: 924 -> "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("extension rebuilt: replaced"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("derived rebuilt: replaced"), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

// With --checkpoint 0 every smaller wheel a search reaches is verified and written at once, so a
// run stopped early keeps it; the cell's closing line reports the wheel left in the file.
TEST(ImproveCommand, WritesWheelsReachedOnTheWay) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wheels_cli_progress_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto tablePath = (dir / "table.json").string();
  const Wheel all = allSubsets(12, 5);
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

TEST(ImproveCommand, RejectsBadCycles) {
  for (const char* value : {"0", "-3", "x", "2.5", "1e6"}) {
    std::ostringstream out, err;
    EXPECT_EQ(runCommand({"improve", "unused.json", "--cycle", value}, out, err), 2) << value;
  }
}

}  // namespace
}  // namespace wheels
