#include "core/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "core/list_ops.h"

namespace lotto {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Pearson's statistic against equal expected counts.
double chiSquare(const std::map<std::vector<int>, int>& counts, int categories, int trials) {
  const double expected = static_cast<double>(trials) / categories;
  double chi2 = 0;
  for (const auto& [key, n] : counts)
    chi2 += (n - expected) * (n - expected) / expected;
  chi2 += (categories - static_cast<int>(counts.size())) * expected;  // categories never seen
  return chi2;
}

TEST(RandomInt, StaysInRangeAndIsUniform) {
  Rng rng(12345);
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 70000; ++i) {
    const auto x = randomInt(rng, -3, 3);
    ASSERT_GE(x, -3);
    ASSERT_LE(x, 3);
    counts[{static_cast<int>(x)}]++;
  }
  EXPECT_LT(chiSquare(counts, 7, 70000), 22.46) << "6 degrees of freedom, p = 0.001";
  EXPECT_EQ(randomInt(rng, 5, 5), 5);
  EXPECT_THROW(randomInt(rng, 2, 1), LottoError);
  // The full 64-bit range does not overflow.
  randomInt(rng, INT64_MIN, INT64_MAX);
}

TEST(Shuffled, EveryOrderOfFourEquallyLikely) {
  Rng rng(2);
  std::map<std::vector<int>, int> counts;
  const std::vector<int> items = {1, 2, 3, 4};
  for (int i = 0; i < 24000; ++i)
    counts[shuffled(rng, items)]++;
  EXPECT_EQ(counts.size(), 24u);
  EXPECT_LT(chiSquare(counts, 24, 24000), 49.73) << "23 degrees of freedom, p = 0.001";
  EXPECT_THAT(shuffled(rng, std::vector<int>{}), IsEmpty());
}

TEST(SampleSome, UniformArrangementOfUniformSubset) {
  Rng rng(3);
  std::map<std::vector<int>, int> counts;
  const std::vector<int> items = {1, 2, 3, 4, 5};
  for (int i = 0; i < 20000; ++i)
    counts[sampleSome(rng, items, 2)]++;
  EXPECT_EQ(counts.size(), 20u);  // 5 × 4 ordered pairs
  EXPECT_LT(chiSquare(counts, 20, 20000), 43.82) << "19 degrees of freedom, p = 0.001";
  EXPECT_THAT(sampleSome(rng, items, 0), IsEmpty());
  EXPECT_THAT(sampleSome(rng, items, -1), IsEmpty());
  EXPECT_THAT(sampleSome(rng, items, 9), UnorderedElementsAre(1, 2, 3, 4, 5));
}

TEST(SampleOne, PicksAnItemOrNothing) {
  Rng rng(4);
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 30000; ++i)
    counts[{*sampleOne(rng, std::vector<int>{7, 8, 9})}]++;
  EXPECT_LT(chiSquare(counts, 3, 30000), 13.82) << "2 degrees of freedom, p = 0.001";
  EXPECT_FALSE(sampleOne(rng, std::vector<int>{}).has_value());
}

TEST(RandomDistinctIndices, UniformSubsetsInRandomOrder) {
  Rng rng(5);
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 30000; ++i) {
    const auto picked = randomDistinctIndices(rng, 6, 2);
    counts[{static_cast<int>(picked[0]), static_cast<int>(picked[1])}]++;
  }
  EXPECT_EQ(counts.size(), 30u);  // 6 × 5 ordered pairs
  EXPECT_LT(chiSquare(counts, 30, 30000), 59.70) << "29 degrees of freedom, p = 0.001";

  auto all = randomDistinctIndices(rng, 5, 5);
  std::sort(all.begin(), all.end());
  EXPECT_THAT(all, ElementsAre(0u, 1u, 2u, 3u, 4u));
  EXPECT_THAT(randomDistinctIndices(rng, 5, 0), IsEmpty());
  EXPECT_THAT(randomDistinctIndices(rng, 0, -2), IsEmpty());
  EXPECT_THROW(randomDistinctIndices(rng, 5, 6), LottoError);
  // Large counts are sampled without enumerating: 4000 of C(49, 6).
  const auto big = randomDistinctIndices(rng, 13983816, 4000);
  EXPECT_EQ(std::set<std::uint64_t>(big.begin(), big.end()).size(), 4000u);
}

TEST(SameSeedSameSequence, ReplayableForTests) {
  Rng a(42), b(42);
  EXPECT_EQ(shuffled(a, rangeInclusive(1, 49)), shuffled(b, rangeInclusive(1, 49)));
}

TEST(ListOps, RangeChunkDifference) {
  EXPECT_THAT(rangeInclusive(1, 10), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_THAT(rangeInclusive(0, -1), IsEmpty());
  std::vector<int> twentyFive = rangeInclusive(1, 25);
  const auto chunks = chunkList(twentyFive, 10);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].size(), 10u);
  EXPECT_EQ(chunks[1].size(), 10u);
  EXPECT_THAT(chunks[2], ElementsAre(21, 22, 23, 24, 25));
  EXPECT_THAT(chunkList(std::vector<int>{}, 10), IsEmpty());
  EXPECT_THAT(chunkList(twentyFive, 0), IsEmpty());
  const std::vector<int> a = {1, 2}, b = {5};
  EXPECT_THAT(listDifference(rangeInclusive(1, 6), {&a, &b}), ElementsAre(3, 4, 6));
}

}  // namespace
}  // namespace lotto
