#include "tools/wheels/golay_designs.h"

#include <algorithm>
#include <bit>
#include <set>

namespace wheels {
namespace {

// Polynomials over GF(2) as bit masks (bit i: coefficient of x^i).
std::uint32_t polyMod(std::uint64_t a, std::uint32_t g) {
  const int dg = 31 - std::countl_zero(g);
  for (int d = 63 - std::countl_zero(a | 1); d >= dg; --d) {
    if ((a >> d) & 1) a ^= std::uint64_t{g} << (d - dg);
  }
  return static_cast<std::uint32_t>(a);
}

// A degree-11 divisor of x^23 + 1 with constant term 1 (one of the two Golay generators).
std::uint32_t golayGenerator() {
  const std::uint64_t x23 = (std::uint64_t{1} << 23) | 1;
  for (std::uint32_t g = (1u << 11) | 1; g < (1u << 12); g += 2) {
    if (polyMod(x23, g) == 0) return g;
  }
  return 0;
}

}  // namespace

std::vector<std::uint32_t> golayCodewords() {
  const std::uint32_t g = golayGenerator();
  std::vector<std::uint32_t> words;
  for (std::uint32_t message = 0; message < (1u << 12); ++message) {
    std::uint32_t word = 0;
    for (int i = 0; i < 12; ++i) {
      if ((message >> i) & 1) word ^= g << i;
    }
    if (std::popcount(word) % 2) word |= 1u << 23;  // parity bit
    words.push_back(word);
  }
  return words;
}

std::vector<std::uint32_t> octads() {
  std::vector<std::uint32_t> blocks;
  for (std::uint32_t w : golayCodewords()) {
    if (std::popcount(w) == 8) blocks.push_back(w);
  }
  return blocks;
}

std::vector<Block> steiner3622() {
  std::vector<Block> blocks;
  const std::uint32_t both = (1u << 22) | (1u << 23);
  for (std::uint32_t o : octads()) {
    if ((o & both) != both) continue;
    Block b;
    for (std::uint32_t x = o & ~both; x; x &= x - 1)
      b.push_back(std::countr_zero(x));
    blocks.push_back(b);
  }
  return blocks;
}

std::vector<Block> octadHexads(int v) {
  const auto all = octads();
  // Delete points of one octad first, then further points in order.
  const std::uint32_t first = all.front();
  std::vector<int> order;
  for (int p = 0; p < 24; ++p) {
    if ((first >> p) & 1) order.push_back(p);
  }
  for (int p = 0; p < 24; ++p) {
    if (!((first >> p) & 1)) order.push_back(p);
  }
  std::uint32_t deleted = 0;
  for (int i = 0; i < 24 - v; ++i)
    deleted |= 1u << order[static_cast<std::size_t>(i)];
  int label[24];
  for (int p = 0, next = 0; p < 24; ++p)
    label[p] = (deleted >> p) & 1 ? -1 : next++;

  std::set<Block> tickets;
  for (std::uint32_t o : all) {
    const std::uint32_t kept = o & ~deleted;
    // Every 6-subset of what is left of the octad (sub-masks of at most eight points).
    for (std::uint32_t sub = kept; sub; sub = (sub - 1) & kept) {
      if (std::popcount(sub) != 6) continue;
      Block block;
      for (std::uint32_t x = sub; x; x &= x - 1)
        block.push_back(label[std::countr_zero(x)]);
      tickets.insert(block);
    }
  }
  return {tickets.begin(), tickets.end()};
}

std::vector<PermutationGroup> golayGroups(int v) {
  Permutation shift(static_cast<std::size_t>(v)), twice(static_cast<std::size_t>(v));
  for (int i = 0; i < v; ++i) {
    shift[static_cast<std::size_t>(i)] = i < 23 ? (i + 1) % 23 : i;
    twice[static_cast<std::size_t>(i)] = i < 23 ? (2 * i) % 23 : i;
  }
  // x -> -1/x on 0..22 and infinity = 23 (0 and 23 swap); with the two above it generates
  // PSL(2,23), which also preserves the code in this labelling.
  Permutation invert(static_cast<std::size_t>(v));
  for (int i = 0; i < v; ++i) {
    int image = i;
    if (i == 0) image = 23;
    if (i == 23) image = 0;
    if (i > 0 && i < 23) {
      int inverse = 1;
      while (inverse * i % 23 != 1)
        ++inverse;
      image = (23 - inverse) % 23;
    }
    invert[static_cast<std::size_t>(i)] = image;
  }
  return {{"Golay code shift (order 23)", v, {shift}},
          {"Golay code shift and doubling (order 253)", v, {shift, twice}},
          {"PSL(2,23) on the code's positions", v, {shift, twice, invert}}};
}

}  // namespace wheels
