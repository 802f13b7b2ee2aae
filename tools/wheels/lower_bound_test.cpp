#include "tools/wheels/lower_bound.h"

#include <gtest/gtest.h>

namespace wheels {
namespace {

TEST(LowerBound, KnownValues) {
  struct Case {
    Cell cell;
    long long expected;
    const char* kind;
  };
  const Case cases[] = {
      // Schönheim: C(7,3,2) = 7 (Fano plane), C(16,6,4) = 144, C(24,6,5) = 7084 (Steiner).
      {{3, 7, 2, 2}, 7, "Schönheim"},
      {{6, 16, 4, 4}, 144, "Schönheim"},
      {{6, 24, 5, 5}, 7084, "Schönheim"},
      {{6, 22, 3, 3}, 77, "Schönheim"},
      // Counting: C(10,5) = 252 five-subsets; a 5-ticket meets 126 of them in 3 or more.
      {{5, 10, 5, 3}, 2, "counting"},
      // C(8,6) = 28; the one ticket meets all of them in at least 4.
      {{6, 8, 6, 4}, 1, "counting"},
  };
  for (const auto& c : cases) {
    const LowerBound b = lowerBound(c.cell);
    EXPECT_EQ(b.tickets, c.expected) << c.cell.label();
    EXPECT_EQ(b.kind, c.kind) << c.cell.label();
  }
}

TEST(LowerBound, NeverAboveTheReferenceCounts) {
  for (const auto& e : inventory()) {
    EXPECT_LE(lowerBound(e.cell).tickets, e.referenceCount) << e.cell.label();
  }
}

}  // namespace
}  // namespace wheels
