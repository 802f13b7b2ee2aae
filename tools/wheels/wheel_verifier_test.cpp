#include "tools/wheels/wheel_verifier.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace wheels {
namespace {

// Slow reference: every m-subset as a mask, every ticket tested with popcount.
std::uint64_t bruteUncovered(int v, int m, int t, const std::vector<std::vector<int>>& tickets) {
  std::vector<std::uint32_t> masks;
  for (const auto& ticket : tickets) {
    std::uint32_t mask = 0;
    for (int p : ticket)
      mask |= 1u << (p - 1);
    masks.push_back(mask);
  }
  std::uint64_t uncovered = 0;
  for (std::uint32_t s = 0; s < (1u << v); ++s) {
    if (std::popcount(s) != m) continue;
    bool covered = false;
    for (auto mask : masks)
      covered = covered || std::popcount(mask & s) >= t;
    uncovered += !covered;
  }
  return uncovered;
}

TEST(CountUncovered, MatchesBruteForceOnRandomWheels) {
  std::mt19937 random(20240601);  // fixed seed; the case's parameters are printed on failure
  for (int round = 0; round < 200; ++round) {
    const int v = std::uniform_int_distribution<int>(5, 13)(random);
    const int k = std::uniform_int_distribution<int>(2, std::min(6, v))(random);
    const int m = std::uniform_int_distribution<int>(1, std::min(7, v))(random);
    const int t = std::uniform_int_distribution<int>(1, std::min(k, m))(random);
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    std::vector<std::vector<int>> tickets;
    for (int i = 0; i < count; ++i) {
      std::vector<int> all(static_cast<std::size_t>(v));
      for (int p = 0; p < v; ++p)
        all[static_cast<std::size_t>(p)] = p + 1;
      std::shuffle(all.begin(), all.end(), random);
      all.resize(static_cast<std::size_t>(k));
      std::sort(all.begin(), all.end());
      tickets.push_back(all);
    }
    EXPECT_EQ(countUncovered(v, m, t, tickets), bruteUncovered(v, m, t, tickets))
        << "round " << round << ": v=" << v << " k=" << k << " m=" << m << " t=" << t
        << " tickets=" << count;
  }
}

TEST(CountUncovered, GivenWheelsCoverAndLoseCoverWithoutAnyTicket) {
  for (const auto& given : givenWheels()) {
    const Cell& c = given.cell;
    EXPECT_EQ(countUncovered(c.v, c.m, c.t, given.tickets), 0u) << c.label();
    for (std::size_t drop = 0; drop < given.tickets.size(); ++drop) {
      if (c == Cell{6, 8, 6, 4}) continue;  // a single ticket; dropping it leaves no wheel
      auto fewer = given.tickets;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(drop));
      EXPECT_GT(countUncovered(c.v, c.m, c.t, fewer), 0u)
          << c.label() << " without ticket " << drop;
    }
  }
}

std::vector<InventoryEntry> only(std::initializer_list<Cell> cells) {
  std::vector<InventoryEntry> entries;
  for (const auto& c : cells)
    entries.push_back({c, 0});
  return entries;
}

TEST(VerifyWheelTableText, ReportsEachKindOfFault) {
  const auto expected = only({{6, 10, 7, 5}, {5, 7, 4, 3}});
  const std::string good7 = "\"5,7\":{\"4,3\":[[1,2,3,4,5],[1,2,3,5,6],[1,3,4,6,7]]}";
  const std::string good10 =
      "\"6,10\":{\"7,5\":[[1,2,4,5,9,10],[1,3,6,7,8,10],[2,3,4,5,6,9],[2,4,5,7,8,9]]}";
  struct Case {
    const char* name;
    std::string text;
    std::string expectedFault;  // "" for a file that passes
  };
  const Case cases[] = {
      {"valid", "{" + good7 + "," + good10 + "}", ""},
      {"one ticket removed from a tight wheel",
       "{" + good7 + ",\"6,10\":{\"7,5\":[[1,2,4,5,9,10],[1,3,6,7,8,10],[2,3,4,5,6,9]]}}",
       "6,10 -> 7,5: 16 of the 7-subsets meet no ticket in 5 positions"},
      {"bad outer key with a leading zero", "{" + good7 + "," + good10 + ",\"6,010\":{}}",
       "6,010: outer key is not of the form"},
      {"bad outer key with a space", "{" + good7 + "," + good10 + ",\"6,\\u002010\":{}}",
       "outer key is not of the form"},
      {"bad inner key", "{" + good10 + ",\"5,7\":{\"4;3\":[[1,2,3,4,5]]}}",
       "5,7 -> 4;3: inner key is not of the form"},
      {"outer key outside the inventory", "{" + good7 + "," + good10 + ",\"6,26\":{}}",
       "6,26: outer key is not in the inventory"},
      {"position above v",
       "{" + good10 + ",\"5,7\":{\"4,3\":[[1,2,3,4,5],[1,2,3,5,6],[1,3,4,6,8]]}}",
       "5,7 -> 4,3: ticket 3 holds position 8 outside 1..7"},
      {"position zero", "{" + good10 + ",\"5,7\":{\"4,3\":[[0,2,3,4,5],[1,2,3,5,6],[1,3,4,6,7]]}}",
       "ticket 1 holds position 0 outside 1..7"},
      {"duplicate ticket",
       "{" + good10 + ",\"5,7\":{\"4,3\":[[1,2,3,4,5],[1,2,3,5,6],[1,3,4,6,7],[1,2,3,5,6]]}}",
       "5,7 -> 4,3: ticket 4 repeats an earlier ticket"},
      {"ticket too short", "{" + good10 + ",\"5,7\":{\"4,3\":[[1,2,3,4]]}}",
       "ticket 1 has 4 positions, not 5"},
      {"not ascending", "{" + good10 + ",\"5,7\":{\"4,3\":[[2,1,3,4,5]]}}",
       "ticket 1 is not strictly ascending"},
      {"fractional position", "{" + good10 + ",\"5,7\":{\"4,3\":[[1,2,3,4,5.5]]}}",
       "holds a non-integer"},
      {"empty wheel", "{" + good10 + ",\"5,7\":{\"4,3\":[]}}", "5,7 -> 4,3: wheel has no tickets"},
      {"missing wheel", "{" + good10 + ",\"5,7\":{}}", "5,7 -> 4,3: wheel is missing"},
      {"missing outer key", "{" + good10 + "}", "5,7: outer key is missing"},
      {"repeated key", "{" + good7 + "," + good10 + "," + good7 + "}", "repeats the key \"5,7\""},
      {"whitespace", "{" + good7 + ", " + good10 + "}", "holds whitespace at byte"},
      {"trailing newline", "{" + good7 + "," + good10 + "}\n", "holds whitespace at byte"},
      {"byte-order mark", "\xEF\xBB\xBF{" + good7 + "," + good10 + "}", "byte-order mark"},
      {"not JSON", "{" + good7 + "," + good10, "is not valid JSON"},
      {"not an object", "[1,2]", "top level is not a JSON object"},
  };
  for (const auto& c : cases) {
    const VerificationReport report = verifyWheelTableText(c.text, expected);
    std::string lines;
    for (const auto& f : report.failures)
      lines += f.where + ": " + f.message + "\n";
    if (c.expectedFault.empty()) {
      EXPECT_TRUE(report.ok()) << c.name << "\n" << lines;
    } else {
      EXPECT_FALSE(report.ok()) << c.name;
      EXPECT_NE(lines.find(c.expectedFault), std::string::npos)
          << c.name << ": expected \"" << c.expectedFault << "\" in\n"
          << lines;
    }
  }
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedTable, PassesAndFailsOnceOneTicketIsRemoved) {
  const std::string text = readFile(WHEELS_TABLE_FILE);
  ASSERT_FALSE(text.empty()) << WHEELS_TABLE_FILE;
  const VerificationReport report = verifyWheelTableText(text, inventory());
  EXPECT_TRUE(report.ok()) << report.failures.size() << " failures, first: "
                           << (report.failures.empty() ? "" : report.failures[0].message);
  EXPECT_EQ(report.wheels, 235);
  EXPECT_EQ(report.outerKeys, 41);

  // Deliberately broken copies: each loses one ticket of a wheel in which every ticket is needed
  // (given wheels, and the octad hexads on 24 positions, where a 7-subset made of a ticket and
  // one point outside its octad holds no other ticket).
  const auto table = nlohmann::json::parse(text);
  for (const Cell cell : {Cell{6, 10, 7, 5}, Cell{5, 10, 5, 3}, Cell{6, 24, 7, 6}}) {
    nlohmann::json single;
    single[cell.outerKey()][cell.innerKey()] = table[cell.outerKey()][cell.innerKey()];
    const InventoryEntry entry{cell, 0};
    ASSERT_TRUE(verifyWheelTable(single, std::span(&entry, 1)).ok()) << cell.label();
    auto& wheel = single[cell.outerKey()][cell.innerKey()];
    wheel.erase(wheel.begin());
    const VerificationReport broken = verifyWheelTable(single, std::span(&entry, 1));
    ASSERT_EQ(broken.failures.size(), 1u) << cell.label();
    EXPECT_EQ(broken.failures[0].where, cell.label());
  }
}

}  // namespace
}  // namespace wheels
