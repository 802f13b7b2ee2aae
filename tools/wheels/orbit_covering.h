// Group-invariant wheels: a permutation group on the v positions splits the k-subsets (candidate
// tickets) and the m-subsets (what must be covered) into orbits; a ticket orbit covers an m-subset
// orbit when its representative covers some member of it. A least-weight set of ticket orbits
// that covers every m-subset orbit, expanded, is a wheel. Many best-known coverings have this
// form, and the set-cover problem is far smaller than the wheel itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/wheels/subset_masks.h"

namespace wheels {

using Permutation = std::vector<int>;  // image of each position 0..v-1

struct PermutationGroup {
  std::string name;  // e.g. "Z15 + 1 fixed", "AGL(1,13) order 39", "PSL(2,11)"
  int v = 0;
  std::vector<Permutation> generators;
};

// The image of a subset under a permutation of its positions.
Mask applyPermutation(const Permutation& g, Mask s);

// Orbit number of every r-subset of 0..v-1 (indexed by colex rank), with one representative and
// the size of each orbit. C(v, r) entries are held, so it must fit in memory.
struct SubsetOrbits {
  std::vector<std::int32_t> of;
  std::vector<Mask> representative;
  std::vector<std::int32_t> size;
};
SubsetOrbits subsetOrbits(int v, int r, const std::vector<Permutation>& generators);

// Every element of the group (the identity first), or an empty list when it has more than
// `limit` elements.
std::vector<Permutation> groupElements(const PermutationGroup& group, std::size_t limit);

// The groups tried on v positions (4 <= v <= 64), each also with a few fixed points: cyclic
// groups, two to four parallel cycles, maps x -> ax + b modulo n (for every cyclic group of units
// a) and over GF(q) (for every order of a), the semilinear AGammaL(1, q) on one to four copies of
// GF(q), products Z_n x Z_r, PSL(2, p) on one to four copies of its p + 1 points (copies turned
// cyclically), SL(2, p) on the p^2 vectors of GF(p)^2 and on the classes of nonzero vectors under
// a group of scalars, AGL(2, 3) on the 24 points, lines and parallel-class pairings of its plane,
// subgroups of M24 found by search (on 24 positions, and on every union of their orbits of 12 or
// more positions, with a few fixed ones), and two cycles turned independently (Z_a x Z_b;
// AGL(1, p) x AGL(1, p) on two copies of GF(p)).
// Only the groups whose name holds `namePart` are returned.
std::vector<PermutationGroup> candidateGroups(int v, const std::string& namePart = "");

struct OrbitWheel {
  std::vector<Block> tickets;  // 0-based, every m-subset covered
  std::string group;
};

// The smallest group-invariant wheel the set-cover solver finds within `seconds`, or nothing when
// the orbits cannot cover (or are too many to hold: more than 2^22 subsets). `fixed` tickets
// count as chosen already (their m-subsets need no more cover; they are not in the result);
// every chosen ticket holds all `pinned` positions, which the group must fix.
std::optional<OrbitWheel> orbitWheel(int v, int k, int m, int t, const PermutationGroup& group,
                                     double seconds, std::uint64_t seed,
                                     const std::vector<Block>& fixed = {}, Mask pinned = 0);

}  // namespace wheels
