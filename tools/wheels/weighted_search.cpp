#include "tools/wheels/weighted_search.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "tools/wheels/index_set.h"
#include "tools/wheels/orbit_covering.h"
#include "tools/wheels/search_random.h"
#include "tools/wheels/subset_masks.h"

namespace wheels {
namespace {

using Clock = std::chrono::steady_clock;

// Colex rank by two table look-ups for pools of up to 26 positions (the low and the high 13
// bits); the exchange evaluation ranks millions of subsets a second.
class SplitRank {
 public:
  explicit SplitRank(int v) : split_(v <= 26) {
    if (!split_) return;
    low_.resize(kChunk);
    high_.assign(9 * kChunk, 0);
    for (Mask l = 0; l < kChunk; ++l)
      low_[l] = std::popcount(l) <= 8 ? rankOf(l) : 0;
    for (int below = 0; below <= 8; ++below) {
      for (Mask h = 0; h < kChunk; ++h) {
        if (below + std::popcount(h) > 8) continue;
        std::uint64_t r = 0;
        int i = below + 1;
        for (Mask x = h; x; x &= x - 1)
          r += kBinom.c[std::countr_zero(x) + kBits][i++];
        high_[static_cast<std::size_t>(below) * kChunk + h] = static_cast<std::uint32_t>(r);
      }
    }
  }
  std::uint32_t operator()(Mask s) const {
    if (!split_) return rankOf(s);
    const Mask l = s & (kChunk - 1);
    return low_[l] + high_[static_cast<std::size_t>(std::popcount(l)) * kChunk + (s >> kBits)];
  }

 private:
  static constexpr int kBits = 13;
  static constexpr Mask kChunk = Mask{1} << kBits;
  bool split_;
  std::vector<std::uint32_t> low_;
  std::vector<std::uint32_t> high_;
};

// The search's unit of cover is an orbit of m-subsets under a group (every m-subset on its own
// when there is no group); tickets stand for their whole orbits. An m-subset orbit is covered
// exactly when some ticket covers one of its members, so counting (ticket, member) pairs per
// orbit keeps the exchange arithmetic of the plain search.
class WeightedTabu {
 public:
  WeightedTabu(const CoveringProblem& p, std::uint64_t seed, const PermutationGroup* group)
      : p_(p), random_(seed), rank_(p.v), all_(allPositions(p.v)), pinned_(maskOf(p.pinned)) {
    const std::uint64_t sets = kBinom.c[p.v][p.m];
    if (sets >= (std::uint64_t{1} << 26)) throw std::invalid_argument("too many subsets to hold");
    std::size_t units = sets;
    if (group) {
      elements_ = groupElements(*group, 20000);
      if (elements_.empty()) throw std::invalid_argument("group too large");
      SubsetOrbits orbits = subsetOrbits(p.v, p.m, group->generators);
      unitOf_.assign(orbits.of.begin(), orbits.of.end());
      unitMask_ = std::move(orbits.representative);
      units = unitMask_.size();
    } else {
      unitMask_.resize(sets);
      forEachSubset(all_, p.m, [&](Mask s) { unitMask_[rank_(s)] = s; });
    }
    count_.assign(units, 0);
    weight_.assign(units, 1);
    uncovered_.fill(static_cast<std::uint32_t>(units));
    for (const auto& f : p.fixed)
      cover(maskOf(f), +1);
  }

  // The tickets with every orbit expanded, without repeats.
  std::vector<Mask> expanded() const {
    if (elements_.empty()) return tickets_;
    std::vector<Mask> all;
    for (Mask t : tickets_) {
      for (const auto& g : elements_)
        all.push_back(applyPermutation(g, t));
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }

  std::size_t uncovered() const { return uncovered_.size(); }
  const std::vector<Mask>& tickets() const { return tickets_; }

  void addTicket(Mask ticket) {
    tickets_.push_back(ticket);
    tabuUntil_.resize(tickets_.size() * 64, 0);
    cover(ticket, +1);
  }

  // Adds, for a random uncovered subset at a time, the best of a few tickets that cover it.
  void fillGreedily() {
    while (!uncovered_.empty()) {
      const Mask target = unitMask_[uncovered_[random_.below(uncovered_.size())]];
      Mask best = 0;
      long bestGain = -1;
      for (int attempt = 0; attempt < 8; ++attempt) {
        Mask ticket = pinned_;
        for (Mask from = target & ~ticket; std::popcount(ticket & target) < p_.t && from;) {
          const Mask bit = Mask{1} << random_.bitOf(from);
          ticket |= bit;
          from &= ~bit;
        }
        while (std::popcount(ticket) < p_.k)
          ticket |= Mask{1} << random_.bitOf(all_ & ~ticket);
        long gain = 0;
        forEachCovered(ticket, p_.v, p_.m, p_.t, [&](Mask s) { gain += count_[unit(s)] == 0; });
        if (gain > bestGain) {
          bestGain = gain;
          best = ticket;
        }
      }
      addTicket(best);
    }
  }

  // Drops the ticket whose loss uncovers the least weight (ties at random).
  void removeWeakest() {
    std::size_t out = 0;
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t ties = 0;
    for (std::size_t i = 0; i < tickets_.size(); ++i) {
      std::uint64_t loss = 0;
      forEachCovered(tickets_[i], p_.v, p_.m, p_.t, [&](Mask s) {
        const auto u = unit(s);
        if (count_[u] == 1) loss += weight_[u];
      });
      if (loss < least) {
        least = loss;
        out = i;
        ties = 1;
      } else if (loss == least && random_.below(++ties) == 0) {
        out = i;
      }
    }
    cover(tickets_[out], -1);
    tickets_[out] = tickets_.back();
    std::copy_n(tabuUntil_.begin() + static_cast<std::ptrdiff_t>((tickets_.size() - 1) * 64), 64,
                tabuUntil_.begin() + static_cast<std::ptrdiff_t>(out * 64));
    tickets_.pop_back();
    tabuUntil_.resize(tickets_.size() * 64);
  }

  // One step: the best non-tabu exchange that covers a random uncovered subset, by weighted
  // cost; at a local minimum the weight of every uncovered subset rises by one.
  void step(long long now, std::size_t bestUncovered) {
    const Mask subset = unitMask_[uncovered_[random_.below(uncovered_.size())]];
    // With a group, a ticket may be moved towards any member of the subset's orbit.
    images_.assign(1, subset);
    for (std::size_t g = 1; g < elements_.size(); ++g)
      images_.push_back(applyPermutation(elements_[g], subset));
    std::sort(images_.begin(), images_.end());
    images_.erase(std::unique(images_.begin(), images_.end()), images_.end());
    long long bestDelta = std::numeric_limits<long long>::max();
    std::size_t chosen = 0;
    int chosenOut = -1, chosenIn = -1;
    std::uint64_t ties = 0;
    for (std::size_t i = 0; i < tickets_.size(); ++i) {
      const Mask ticket = tickets_[i];
      for (Mask target : images_) {
        if (std::popcount(ticket & target) != p_.t - 1) continue;
        const long long* tabu = &tabuUntil_[i * 64];
        for (Mask outs = ticket & ~target & ~pinned_; outs; outs &= outs - 1) {
          const int out = std::countr_zero(outs);
          for (Mask ins = target & ~ticket; ins; ins &= ins - 1) {
            const int in = std::countr_zero(ins);
            long long weighted = 0, plain = 0;
            forEachExchanged(ticket, out, in, [&](std::uint32_t lost, std::uint32_t gained) {
              if (count_[lost] == 1) {
                weighted += weight_[lost];
                ++plain;
              }
              if (count_[gained] == 0) {
                weighted -= weight_[gained];
                --plain;
              }
            });
            const bool isTabu = tabu[out] > now || tabu[in] > now;
            const bool aspires = static_cast<long long>(uncovered_.size()) + plain <
                                 static_cast<long long>(bestUncovered);
            if (isTabu && !aspires) continue;
            if (weighted < bestDelta) {
              bestDelta = weighted;
              chosen = i;
              chosenOut = out;
              chosenIn = in;
              ties = 1;
            } else if (weighted == bestDelta && random_.below(++ties) == 0) {
              chosen = i;
              chosenOut = out;
              chosenIn = in;
            }
          }
        }
      }
    }
    if (chosenOut >= 0) {
      applyExchange(chosen, chosenOut, chosenIn);
      const long long tenure = 2 + static_cast<long long>(random_.below(4));
      tabuUntil_[chosen * 64 + static_cast<std::size_t>(chosenOut)] = now + tenure;
      tabuUntil_[chosen * 64 + static_cast<std::size_t>(chosenIn)] = now + tenure;
    }
    if (chosenOut < 0 || bestDelta >= 0) {
      for (std::uint32_t r : uncovered_)
        ++weight_[r];
    }
  }

 private:
  std::uint32_t unit(Mask s) const {
    const std::uint32_t r = rank_(s);
    return unitOf_.empty() ? r : unitOf_[r];
  }

  void cover(Mask ticket, int sign) {
    forEachCovered(ticket, p_.v, p_.m, p_.t, [&](Mask s) {
      const auto r = unit(s);
      if (sign > 0) {
        if (count_[r]++ == 0) uncovered_.erase(r);
      } else if (--count_[r] == 0) {
        uncovered_.insert(r);
      }
    });
  }

  // The subsets {out} + A + B that lose the ticket and {in} + A + B that gain it, for A a
  // (t-1)-subset of the rest of the ticket and B an (m-t)-subset of the positions outside it.
  template <typename F>
  void forEachExchanged(Mask ticket, int out, int in, F&& f) const {
    const Mask rest = ticket & ~(Mask{1} << out);
    const Mask outside = all_ & ~ticket & ~(Mask{1} << in);
    const Mask outBit = Mask{1} << out, inBit = Mask{1} << in;
    forEachSubset(rest, p_.t - 1, [&](Mask a) {
      forEachSubset(outside, p_.m - p_.t,
                    [&](Mask b) { f(unit(a | b | outBit), unit(a | b | inBit)); });
    });
  }

  void applyExchange(std::size_t i, int out, int in) {
    forEachExchanged(tickets_[i], out, in, [&](std::uint32_t lost, std::uint32_t gained) {
      if (--count_[lost] == 0) uncovered_.insert(lost);
      if (count_[gained]++ == 0) uncovered_.erase(gained);
    });
    tickets_[i] ^= (Mask{1} << out) | (Mask{1} << in);
  }

  const CoveringProblem& p_;
  Random random_;
  SplitRank rank_;
  Mask all_;
  Mask pinned_;
  std::vector<Permutation> elements_;  // the group's elements, or none
  std::vector<std::uint32_t> unitOf_;  // orbit of each m-subset by rank (empty: no group)
  std::vector<Mask> unitMask_;         // a member of each orbit
  std::vector<Mask> images_;
  std::vector<std::uint32_t> count_;  // (ticket, covered member) pairs per orbit
  std::vector<std::uint32_t> weight_;
  IndexSet uncovered_;
  std::vector<Mask> tickets_;
  std::vector<long long> tabuUntil_;  // per ticket and position: no change before this step
};

SearchResult run(const CoveringProblem& problem, const SearchOptions& options,
                 const PermutationGroup* group) {
  if (problem.v < 1 || problem.v > 64 || problem.k < 1 || problem.k > problem.v ||
      problem.m < problem.t || problem.m > problem.v || problem.m > 8 || problem.t < 1 ||
      problem.t > std::min(problem.k, problem.m) ||
      static_cast<int>(problem.pinned.size()) >= problem.t) {
    throw std::invalid_argument("covering parameters out of range");
  }
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(options.seconds, 0.0)));
  WeightedTabu search(problem, options.seed, group);
  SearchResult result;
  if (search.uncovered() == 0) {
    result.complete = true;
    return result;
  }
  for (const auto& b : options.start)
    search.addTicket(maskOf(b));
  search.fillGreedily();
  std::vector<Mask> best = search.expanded();
  ProgressReport progress(options);
  std::size_t bestUncovered = 0;
  while (true) {
    if (search.uncovered() == 0) {
      best = search.expanded();
      if (static_cast<int>(best.size()) <= options.target || search.tickets().size() <= 1) break;
      search.removeWeakest();
      bestUncovered = search.uncovered();
      continue;
    }
    if ((result.steps & 63) == 0) {
      if (Clock::now() >= deadline) break;
      progress.offer(best);
    }
    search.step(result.steps, bestUncovered);
    bestUncovered = std::min(bestUncovered, search.uncovered());
    ++result.steps;
  }
  result.tickets = sortedBlocks(best);
  result.complete = coversAll(problem, result.tickets);
  return result;
}

}  // namespace

SearchResult weightedSearch(const CoveringProblem& problem, const SearchOptions& options) {
  return run(problem, options, nullptr);
}

SearchResult weightedOrbitSearch(const CoveringProblem& problem, const PermutationGroup& group,
                                 const SearchOptions& options) {
  if (group.v != problem.v) throw std::invalid_argument("group on another number of positions");
  // Orbit counting is only sound when the group maps the fixed tickets onto themselves and
  // keeps every pinned position in place.
  std::vector<Mask> fixed;
  for (const auto& b : problem.fixed)
    fixed.push_back(maskOf(b));
  std::sort(fixed.begin(), fixed.end());
  for (const auto& g : group.generators) {
    for (Mask f : fixed) {
      if (!std::binary_search(fixed.begin(), fixed.end(), applyPermutation(g, f))) {
        throw std::invalid_argument("fixed tickets not invariant under the group");
      }
    }
    for (int p : problem.pinned) {
      if (g[static_cast<std::size_t>(p)] != p) throw std::invalid_argument("pinned position moves");
    }
  }
  return run(problem, options, &group);
}

}  // namespace wheels
