#include "tools/wheels/covering_search.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "tools/wheels/index_set.h"
#include "tools/wheels/search_random.h"
#include "tools/wheels/subset_masks.h"

namespace wheels {
namespace {

using Clock = std::chrono::steady_clock;

class Annealer {
 public:
  Annealer(const CoveringProblem& p, std::uint64_t seed) : p_(p), random_(seed) {
    const std::uint64_t sets = kBinom.c[p.v][p.m];
    if (sets >= (std::uint64_t{1} << 26)) throw std::invalid_argument("too many subsets to hold");
    count_.assign(sets, 0);
    subsetMask_.resize(sets);
    const Mask all = p.v == 64 ? ~Mask{0} : (Mask{1} << p.v) - 1;
    forEachSubset(all, p.m, [&](Mask s) { subsetMask_[rank(s)] = s; });
    uncovered_.fill(static_cast<std::uint32_t>(sets));
    for (const auto& f : p.fixed)
      addTicketCoverage(maskOf(f));
    pinned_ = maskOf(p.pinned);
    all_ = all;
    // Tickets by the (t-1)-subsets they hold, where that table is small enough: a move's ticket
    // then comes from a few short lists instead of a pass over every ticket.
    if (p.t >= 2 && kBinom.c[p.v][p.t - 1] <= (std::uint64_t{1} << 22))
      holders_.resize(kBinom.c[p.v][p.t - 1]);
  }

  std::size_t uncovered() const { return uncovered_.size(); }
  const std::vector<Mask>& tickets() const { return tickets_; }

  void addTicket(Mask ticket) {
    tickets_.push_back(ticket);
    hold(ticket, ~Mask{0}, static_cast<std::uint32_t>(tickets_.size() - 1));
    addTicketCoverage(ticket);
  }

  void removeTicket(std::size_t i) {
    const Mask ticket = tickets_[i];
    const auto last = static_cast<std::uint32_t>(tickets_.size() - 1);
    release(ticket, ~Mask{0}, static_cast<std::uint32_t>(i));
    if (i != last) renumber(tickets_.back(), last, static_cast<std::uint32_t>(i));
    tickets_[i] = tickets_.back();
    tickets_.pop_back();
    forEachCovered(ticket, p_.v, p_.m, p_.t, [&](Mask s) {
      const auto r = rank(s);
      if (--count_[r] == 0) uncovered_.insert(r);
    });
  }

  // Greedy: while something is uncovered, take a random uncovered subset and add the best of a
  // few random tickets that cover it.
  void greedyFill(int tries) {
    while (!uncovered_.empty()) {
      const Mask target = subsetMask_[uncovered_[random_.below(uncovered_.size())]];
      Mask best = 0;
      long bestGain = -1;
      for (int attempt = 0; attempt < tries; ++attempt) {
        Mask ticket = pinned_;
        Mask from = target & ~ticket;
        while (std::popcount(ticket & target) < p_.t && from) {
          const int x = random_.bitOf(from);
          ticket |= Mask{1} << x;
          from &= ~(Mask{1} << x);
        }
        while (std::popcount(ticket) < p_.k)
          ticket |= Mask{1} << random_.bitOf(all_ & ~ticket);
        long gain = 0;
        forEachCovered(ticket, p_.v, p_.m, p_.t, [&](Mask s) { gain += count_[rank(s)] == 0; });
        if (gain > bestGain) {
          bestGain = gain;
          best = ticket;
        }
      }
      addTicket(best);
    }
  }

  // Number of subsets only ticket i covers.
  long uniqueCoverage(std::size_t i) const {
    long unique = 0;
    forEachCovered(tickets_[i], p_.v, p_.m, p_.t, [&](Mask s) { unique += count_[rank(s)] == 1; });
    return unique;
  }

  // Removes the ticket whose loss uncovers the fewest subsets (ties broken at random).
  void removeWeakest() {
    std::size_t best = 0;
    long bestLoss = -1;
    long ties = 0;
    for (std::size_t i = 0; i < tickets_.size(); ++i) {
      const long loss = uniqueCoverage(i);
      if (bestLoss < 0 || loss < bestLoss) {
        bestLoss = loss;
        best = i;
        ties = 1;
      } else if (loss == bestLoss && random_.below(static_cast<std::uint64_t>(++ties)) == 0) {
        best = i;
      }
    }
    removeTicket(best);
  }

  // One annealing move at temperature `temperature`; returns true when it was taken.
  bool step(double temperature) {
    const Mask target = subsetMask_[uncovered_[random_.below(uncovered_.size())]];
    const std::size_t b = tickets_.size();
    // A ticket meeting the uncovered subset in t - 1 positions covers it after one exchange.
    std::size_t chosen = holders_.empty() ? scannedCandidate(target) : heldCandidate(target);
    if (chosen == b) chosen = random_.below(b);
    const Mask ticket = tickets_[chosen];
    const Mask out = ticket & ~target & ~pinned_;
    const Mask in = target & ~ticket;
    if (!out || !in) return false;
    const int q = random_.bitOf(out);
    const int add = random_.bitOf(in);
    const long delta = exchangeDelta(ticket, q, add);
    if (delta <= 0 || random_.unit() < std::exp(-static_cast<double>(delta) / temperature)) {
      applyExchange(chosen, q, add);
      return true;
    }
    return false;
  }

 private:
  static std::uint32_t rank(Mask s) { return rankOf(s); }

  bool movable(Mask ticket, Mask target) const {
    return std::popcount(ticket & target) == p_.t - 1 && (ticket & ~target & ~pinned_);
  }

  // A ticket, uniformly at random among those meeting `target` in t - 1 positions with a position
  // free to move; tickets_.size() when there is none. Each such ticket holds exactly one
  // (t-1)-subset of the target, so it is met in exactly one list.
  std::size_t heldCandidate(Mask target) {
    candidates_.clear();
    forEachSubset(target, p_.t - 1, [&](Mask a) {
      for (std::uint32_t i : holders_[rank(a)]) {
        if (movable(tickets_[i], target)) candidates_.push_back(i);
      }
    });
    if (candidates_.empty()) return tickets_.size();
    return candidates_[random_.below(candidates_.size())];
  }

  // The same by trying random tickets, then a pass over all of them.
  std::size_t scannedCandidate(Mask target) {
    const std::size_t b = tickets_.size();
    for (int attempt = 0; attempt < 48; ++attempt) {
      const std::size_t i = random_.below(b);
      if (movable(tickets_[i], target)) return i;
    }
    std::size_t chosen = b;
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < b; ++i) {
      if (movable(tickets_[i], target) && random_.below(++seen) == 0) chosen = i;
    }
    return chosen;
  }

  // Adds ticket `id` to the lists of its (t-1)-subsets that meet `among` (all: ~0).
  void hold(Mask ticket, Mask among, std::uint32_t id) {
    if (holders_.empty()) return;
    forEachSubset(ticket, p_.t - 1, [&](Mask a) {
      if (a & among) holders_[rank(a)].push_back(id);
    });
  }

  void release(Mask ticket, Mask among, std::uint32_t id) {
    if (holders_.empty()) return;
    forEachSubset(ticket, p_.t - 1, [&](Mask a) {
      if (!(a & among)) return;
      auto& list = holders_[rank(a)];
      *std::find(list.begin(), list.end(), id) = list.back();
      list.pop_back();
    });
  }

  void renumber(Mask ticket, std::uint32_t from, std::uint32_t to) {
    if (holders_.empty()) return;
    forEachSubset(ticket, p_.t - 1, [&](Mask a) {
      auto& list = holders_[rank(a)];
      *std::find(list.begin(), list.end(), from) = to;
    });
  }

  void addTicketCoverage(Mask ticket) {
    forEachCovered(ticket, p_.v, p_.m, p_.t, [&](Mask s) {
      const auto r = rank(s);
      if (count_[r]++ == 0) uncovered_.erase(r);
    });
  }

  // Subsets whose coverage changes when position q of a ticket is exchanged for position `add`:
  // {q} + A + B loses this ticket and {add} + A + B gains it, for A a (t-1)-subset of the rest of
  // the ticket and B an (m-t)-subset of the positions outside the ticket and `add`.
  template <typename F>
  void forEachExchanged(Mask ticket, int q, int add, F&& f) const {
    const Mask rest = ticket & ~(Mask{1} << q);
    const Mask outside = all_ & ~ticket & ~(Mask{1} << add);
    forEachSubset(rest, p_.t - 1, [&](Mask a) {
      forEachSubset(outside, p_.m - p_.t, [&](Mask b) {
        f(rank(a | b | (Mask{1} << q)), rank(a | b | (Mask{1} << add)));
      });
    });
  }

  long exchangeDelta(Mask ticket, int q, int add) const {
    long delta = 0;
    forEachExchanged(ticket, q, add, [&](std::uint32_t lost, std::uint32_t gained) {
      delta += (count_[lost] == 1) - (count_[gained] == 0);
    });
    return delta;
  }

  void applyExchange(std::size_t i, int q, int add) {
    forEachExchanged(tickets_[i], q, add, [&](std::uint32_t lost, std::uint32_t gained) {
      if (--count_[lost] == 0) uncovered_.insert(lost);
      if (count_[gained]++ == 0) uncovered_.erase(gained);
    });
    const auto id = static_cast<std::uint32_t>(i);
    release(tickets_[i], Mask{1} << q, id);
    tickets_[i] ^= (Mask{1} << q) | (Mask{1} << add);
    hold(tickets_[i], Mask{1} << add, id);
  }

  const CoveringProblem& p_;
  Random random_;
  std::vector<std::uint16_t> count_;
  IndexSet uncovered_;
  std::vector<Mask> subsetMask_;
  std::vector<Mask> tickets_;
  std::vector<std::vector<std::uint32_t>> holders_;  // by rank of (t-1)-subset: tickets holding it
  std::vector<std::uint32_t> candidates_;
  Mask pinned_ = 0;
  Mask all_ = 0;
};

void checkProblem(const CoveringProblem& p) {
  if (p.v < 1 || p.v > 64 || p.k < 1 || p.k > p.v || p.m < p.t || p.m > p.v || p.m > 8 || p.t < 1 ||
      p.t > std::min(p.k, p.m) || static_cast<int>(p.pinned.size()) >= p.t) {
    throw std::invalid_argument("covering parameters out of range");
  }
}

void checkOptions(const SearchOptions& o) {
  if (!(o.cold > 0) || !(o.hot >= o.cold) || !std::isfinite(o.hot)) {
    throw std::invalid_argument("annealing temperatures out of range");
  }
  if (o.cycleSteps < 1) throw std::invalid_argument("annealing cycle out of range");
}

}  // namespace

std::vector<Block> sortedBlocks(const std::vector<Mask>& masks) {
  std::vector<Mask> unique = masks;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  std::vector<Block> blocks;
  for (Mask mask : unique)
    blocks.push_back(blockOf(mask));
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

ProgressReport::ProgressReport(const SearchOptions& options)
    : options_(options), last_(Clock::now()) {}

void ProgressReport::offer(const std::vector<Mask>& tickets) {
  if (!options_.onProgress || tickets.size() >= reported_ || tickets.size() == declined_) return;
  const auto now = Clock::now();
  if (std::chrono::duration<double>(now - last_).count() < options_.progressSeconds) return;
  std::vector<Block> blocks = sortedBlocks(tickets);
  if (blocks.size() >= reported_) {
    declined_ = tickets.size();  // repeats only: not sorted again at this size
    return;
  }
  last_ = now;
  reported_ = blocks.size();
  options_.onProgress(blocks);
}

bool coversAll(const CoveringProblem& p, const std::vector<Block>& tickets) {
  std::vector<Mask> masks;
  for (const auto& b : p.fixed)
    masks.push_back(maskOf(b));
  for (const auto& b : tickets)
    masks.push_back(maskOf(b));
  std::vector<bool> covered(kBinom.c[p.v][p.m], false);
  for (Mask ticket : masks) {
    forEachCovered(ticket, p.v, p.m, p.t, [&](Mask s) { covered[rankOf(s)] = true; });
  }
  return std::find(covered.begin(), covered.end(), false) == covered.end();
}

SearchResult searchCovering(const CoveringProblem& problem, const SearchOptions& options) {
  checkProblem(problem);
  checkOptions(options);
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(options.seconds, 0.0)));
  Annealer annealer(problem, options.seed);
  SearchResult result;
  if (annealer.uncovered() == 0) {
    result.complete = true;
    return result;
  }
  if (!options.start.empty()) {
    for (const auto& b : options.start)
      annealer.addTicket(maskOf(b));
  }
  annealer.greedyFill(8);

  std::vector<Mask> best = annealer.tickets();
  ProgressReport progress(options);
  // Temperature falls geometrically over a cycle, then the cycle restarts from the top.
  const double hot = options.hot, cold = options.cold;
  const long long cycle = options.cycleSteps;
  long long sinceCycle = 0;
  double temperature = hot;
  const double cooling = std::pow(cold / hot, 1.0 / static_cast<double>(cycle));
  while (true) {
    if (annealer.uncovered() == 0) {
      best = annealer.tickets();
      if (static_cast<int>(best.size()) <= options.target || best.size() <= 1) break;
      annealer.removeWeakest();
      continue;
    }
    if ((result.steps & 1023) == 0) {
      if (Clock::now() >= deadline) break;
      progress.offer(best);
    }
    annealer.step(temperature);
    ++result.steps;
    temperature *= cooling;
    if (++sinceCycle == cycle) {
      sinceCycle = 0;
      temperature = hot;
    }
  }
  result.tickets = sortedBlocks(best);
  result.complete = coversAll(problem, result.tickets);
  return result;
}

}  // namespace wheels
