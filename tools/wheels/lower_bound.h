// Lower bounds on the ticket count of a wheel, reported beside each wheel's size.
#pragma once

#include <string>

#include "tools/wheels/inventory.h"

namespace wheels {

struct LowerBound {
  long long tickets = 0;  // no wheel of the cell has fewer tickets
  std::string kind;       // "Schönheim" (m = t) or "counting" (m > t)
};

// For m = t the Schönheim bound L(v,k,t) = ceil(v/k * L(v-1,k-1,t-1)); for m > t the counting
// bound ceil(C(v,m) / N), N the number of m-subsets one ticket meets in at least t positions.
// Precondition: 1 <= t <= min(k, m), m <= v <= 64.
LowerBound lowerBound(const Cell& cell);

}  // namespace wheels
