#include "tools/wheels/set_cover.h"

#ifndef LOTTO_WHEELS_WITHOUT_CBC
#include <coin/Cbc_C_Interface.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/wheels/search_random.h"

namespace wheels {
namespace {

double weightOf(const SetCoverProblem& p, const std::vector<int>& chosen) {
  double w = 0;
  for (int c : chosen)
    w += p.weights[static_cast<std::size_t>(c)];
  return w;
}

bool everyRowCoverable(const SetCoverProblem& p) {
  std::vector<char> seen(static_cast<std::size_t>(p.rows), 0);
  for (const auto& col : p.columns) {
    for (int r : col)
      seen[static_cast<std::size_t>(r)] = 1;
  }
  return std::all_of(seen.begin(), seen.end(), [](char c) { return c != 0; });
}

}  // namespace

std::vector<int> greedySetCover(const SetCoverProblem& p, std::uint64_t seed) {
  if (!everyRowCoverable(p)) return {};
  Random random(seed);
  const std::size_t n = p.columns.size();
  std::vector<int> coverCount(static_cast<std::size_t>(p.rows), 0);
  std::vector<char> chosen(n, 0);
  std::vector<int> order;
  int uncovered = p.rows;
  std::vector<double> tieBreak(n);
  for (auto& x : tieBreak)
    x = random.unit() * 1e-9;
  while (uncovered > 0) {
    std::size_t best = n;
    double bestScore = -1;
    for (std::size_t c = 0; c < n; ++c) {
      if (chosen[c]) continue;
      int fresh = 0;
      for (int r : p.columns[c])
        fresh += coverCount[static_cast<std::size_t>(r)] == 0;
      if (fresh == 0) continue;
      const double score = fresh / p.weights[c] + tieBreak[c];
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
    chosen[best] = 1;
    order.push_back(static_cast<int>(best));
    for (int r : p.columns[best]) {
      if (coverCount[static_cast<std::size_t>(r)]++ == 0) --uncovered;
    }
  }
  // Drop columns whose rows are all covered twice, heaviest first.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return p.weights[static_cast<std::size_t>(a)] > p.weights[static_cast<std::size_t>(b)];
  });
  std::vector<int> kept;
  for (int c : order) {
    const auto& rows = p.columns[static_cast<std::size_t>(c)];
    const bool redundant = std::all_of(rows.begin(), rows.end(), [&](int r) {
      return coverCount[static_cast<std::size_t>(r)] > 1;
    });
    if (redundant) {
      for (int r : rows)
        --coverCount[static_cast<std::size_t>(r)];
    } else {
      kept.push_back(c);
    }
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

namespace {

// Rows not yet covered: insertion, removal and a random pick in constant time.
class UncoveredRows {
 public:
  explicit UncoveredRows(int rows) : where_(static_cast<std::size_t>(rows), -1) {
    for (int r = 0; r < rows; ++r)
      insert(r);
  }
  bool empty() const { return rows_.empty(); }
  const std::vector<int>& rows() const { return rows_; }
  int pick(Random& random) const { return rows_[random.below(rows_.size())]; }
  void insert(int r) {
    where_[static_cast<std::size_t>(r)] = static_cast<int>(rows_.size());
    rows_.push_back(r);
  }
  void erase(int r) {
    const int at = where_[static_cast<std::size_t>(r)];
    const int last = rows_.back();
    rows_[static_cast<std::size_t>(at)] = last;
    where_[static_cast<std::size_t>(last)] = at;
    rows_.pop_back();
    where_[static_cast<std::size_t>(r)] = -1;
  }

 private:
  std::vector<int> rows_;
  std::vector<int> where_;
};

// The columns that hold each row.
std::vector<std::vector<int>> columnsOfRows(const SetCoverProblem& p) {
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(p.rows));
  for (std::size_t c = 0; c < p.columns.size(); ++c) {
    for (int r : p.columns[c])
      columns[static_cast<std::size_t>(r)].push_back(static_cast<int>(c));
  }
  return columns;
}

std::chrono::steady_clock::time_point deadlineAfter(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

// What both local searches keep: the row index, each row's weight and cover count, the rows
// left uncovered, and the chosen columns with their total weight.
struct SearchState {
  SearchState(const SetCoverProblem& p, std::uint64_t seed)
      : p_(p),
        random_(seed),
        rowColumns_(columnsOfRows(p)),
        rowWeight_(static_cast<std::size_t>(p.rows), 1),
        count_(static_cast<std::size_t>(p.rows), 0),
        uncovered_(p.rows),
        chosen_(p.columns.size(), 0) {}

  const SetCoverProblem& p_;
  Random random_;
  std::vector<std::vector<int>> rowColumns_;
  std::vector<long long> rowWeight_;
  std::vector<int> count_;
  UncoveredRows uncovered_;
  std::vector<char> chosen_;
  std::vector<int> members_;
  double weight_ = 0;
};

// Row-weighting local search: while the chosen columns cover everything, drop the column whose
// loss per weight is least; otherwise exchange a column for one that covers a random uncovered
// row, and raise the weight of every row still uncovered so that the search leaves local minima.
class RowWeightingSearch : SearchState {
 public:
  RowWeightingSearch(const SetCoverProblem& p, std::uint64_t seed)
      : SearchState(p, seed), score_(p.columns.size(), 0), stamp_(p.columns.size(), 0) {
    for (std::size_t c = 0; c < p.columns.size(); ++c)
      score_[c] = static_cast<long long>(p.columns[c].size());
  }

  std::vector<int> run(const std::vector<int>& start, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (int c : start)
      add(c);
    std::vector<int> best = start;
    double bestWeight = weightOf(p_, best);
    int lastAdded = -1, lastRemoved = -1;
    for (long long step = 0;; ++step) {
      if ((step & 255) == 0 && std::chrono::steady_clock::now() >= deadline) break;
      if (uncovered_.empty()) {
        if (weight_ < bestWeight) {
          bestWeight = weight_;
          best = members();
        }
        remove(pickRemoval(-1));
        continue;
      }
      while (weight_ >= bestWeight - 1e-9 && !members_.empty()) {
        const int c = pickRemoval(lastAdded);
        remove(c);
        lastRemoved = c;
      }
      const int row = uncovered_.pick(random_);
      int in = -1;
      double bestGain = -1e300;
      for (int c : rowColumns_[static_cast<std::size_t>(row)]) {
        if (c == lastRemoved) continue;
        const double gain =
            score_[static_cast<std::size_t>(c)] / p_.weights[static_cast<std::size_t>(c)];
        if (gain > bestGain || (gain == bestGain && stamp_[static_cast<std::size_t>(c)] <
                                                        stamp_[static_cast<std::size_t>(in)])) {
          bestGain = gain;
          in = c;
        }
      }
      if (in < 0) in = rowColumns_[static_cast<std::size_t>(row)].front();
      add(in);
      lastAdded = in;
      stamp_[static_cast<std::size_t>(in)] = step;
      for (int r : uncovered_.rows()) {
        ++rowWeight_[static_cast<std::size_t>(r)];
        for (int c : rowColumns_[static_cast<std::size_t>(r)])
          ++score_[static_cast<std::size_t>(c)];
      }
    }
    std::sort(best.begin(), best.end());
    return best;
  }

 private:
  std::vector<int> members() const { return members_; }

  int pickRemoval(int forbidden) {
    int out = -1;
    double bestScore = -1e300;
    for (int c : members_) {
      if (c == forbidden && members_.size() > 1) continue;
      const double score =
          score_[static_cast<std::size_t>(c)] / p_.weights[static_cast<std::size_t>(c)];
      if (score > bestScore || (score == bestScore && stamp_[static_cast<std::size_t>(c)] <
                                                          stamp_[static_cast<std::size_t>(out)])) {
        bestScore = score;
        out = c;
      }
    }
    return out;
  }

  // The one chosen column that covers row r (count 1).
  int soleCover(int r) const {
    for (int c : rowColumns_[static_cast<std::size_t>(r)]) {
      if (chosen_[static_cast<std::size_t>(c)]) return c;
    }
    return -1;
  }

  void add(int c) {
    const auto uc = static_cast<std::size_t>(c);
    chosen_[uc] = 1;
    members_.push_back(c);
    weight_ += p_.weights[uc];
    long long score = 0;
    for (int r : p_.columns[uc]) {
      const auto ur = static_cast<std::size_t>(r);
      const long long w = rowWeight_[ur];
      if (++count_[ur] == 1) {
        uncovered_.erase(r);
        for (int other : rowColumns_[ur]) {
          if (other != c) score_[static_cast<std::size_t>(other)] -= w;
        }
        score -= w;
      } else if (count_[ur] == 2) {
        for (int other : rowColumns_[ur]) {
          if (other != c && chosen_[static_cast<std::size_t>(other)])
            score_[static_cast<std::size_t>(other)] += w;
        }
      }
    }
    score_[uc] = score;
  }

  void remove(int c) {
    if (c < 0) return;  // nothing chosen
    const auto uc = static_cast<std::size_t>(c);
    chosen_[uc] = 0;
    members_.erase(std::find(members_.begin(), members_.end(), c));
    weight_ -= p_.weights[uc];
    long long score = 0;
    for (int r : p_.columns[uc]) {
      const auto ur = static_cast<std::size_t>(r);
      const long long w = rowWeight_[ur];
      if (--count_[ur] == 0) {
        uncovered_.insert(r);
        for (int other : rowColumns_[ur]) {
          if (other != c) score_[static_cast<std::size_t>(other)] += w;
        }
        score += w;
      } else if (count_[ur] == 1) {
        const int sole = soleCover(r);
        if (sole >= 0) score_[static_cast<std::size_t>(sole)] -= w;
      }
    }
    score_[uc] = score;
  }

  std::vector<long long>
      score_;  // chosen: minus the weight only it covers; else: uncovered weight it would cover
  std::vector<long long> stamp_;
};

}  // namespace

namespace {

// Budgeted exchange search: the chosen columns stay lighter than the best cover so far; each step
// adds, for a random uncovered row, the column with the most uncovered row weight per weight, then
// drops the columns losing least per weight until under budget again. Dropped columns may not
// come back for a few steps and the added one may not go at once (tabu), and every row still
// uncovered gains weight. On orbit problems of equal-sized orbits it reaches far lighter covers
// than the row-weighting search (6,22 "7,5" over AGL(1,11) on two copies: 660 against 759).
class BudgetExchangeSearch : SearchState {
 public:
  BudgetExchangeSearch(const SetCoverProblem& p, std::uint64_t seed)
      : SearchState(p, seed), tabuUntil_(p.columns.size(), 0) {}

  std::vector<int> run(const std::vector<int>& start, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (int c : start)
      add(c);
    std::vector<int> best = start;
    double bestWeight = weight_;
    shrinkBelow(bestWeight, -1);
    for (step_ = 1;; ++step_) {
      if (uncovered_.empty()) {
        if (weight_ < bestWeight) {
          bestWeight = weight_;
          best = members_;
        }
        shrinkBelow(bestWeight, -1);
        continue;
      }
      if ((step_ & 255) == 0 && std::chrono::steady_clock::now() >= deadline) break;
      const int row = uncovered_.pick(random_);
      const auto& candidates = rowColumns_[static_cast<std::size_t>(row)];
      int in = -1;
      double bestGain = -1;
      for (int c : candidates) {
        const auto uc = static_cast<std::size_t>(c);
        if (chosen_[uc] || tabuUntil_[uc] > step_) continue;
        const double gain = static_cast<double>(gainOf(c)) / p_.weights[uc];
        if (gain > bestGain || (gain == bestGain && random_.below(2) == 0)) {
          bestGain = gain;
          in = c;
        }
      }
      if (in < 0) in = candidates[random_.below(candidates.size())];  // all tabu: any of them
      add(in);
      tabuUntil_[static_cast<std::size_t>(in)] = step_ + 2;
      shrinkBelow(bestWeight, in);
      for (int r : uncovered_.rows())
        ++rowWeight_[static_cast<std::size_t>(r)];
    }
    std::sort(best.begin(), best.end());
    return best;
  }

 private:
  long long gainOf(int c) const {
    long long g = 0;
    for (int r : p_.columns[static_cast<std::size_t>(c)]) {
      if (count_[static_cast<std::size_t>(r)] == 0) g += rowWeight_[static_cast<std::size_t>(r)];
    }
    return g;
  }
  long long lossOf(int c) const {
    long long l = 0;
    for (int r : p_.columns[static_cast<std::size_t>(c)]) {
      if (count_[static_cast<std::size_t>(r)] == 1) l += rowWeight_[static_cast<std::size_t>(r)];
    }
    return l;
  }

  // Drops columns (never `keep`; tabu ones only when nothing else is left) until the chosen weight
  // is below `budget`.
  void shrinkBelow(double budget, int keep) {
    while (weight_ >= budget - 1e-9 && !members_.empty()) {
      int out = -1;
      for (bool allowTabu : {false, true}) {
        double least = 1e300;
        for (int c : members_) {
          const auto uc = static_cast<std::size_t>(c);
          if (c == keep || (!allowTabu && tabuUntil_[uc] > step_)) continue;
          const double loss = static_cast<double>(lossOf(c)) / p_.weights[uc];
          if (loss < least || (loss == least && random_.below(2) == 0)) {
            least = loss;
            out = c;
          }
        }
        if (out >= 0) break;
      }
      if (out < 0) out = members_.front();  // only `keep` is left
      remove(out);
      tabuUntil_[static_cast<std::size_t>(out)] =
          step_ + 3 + static_cast<long long>(random_.below(5));
    }
  }

  void add(int c) {
    chosen_[static_cast<std::size_t>(c)] = 1;
    members_.push_back(c);
    weight_ += p_.weights[static_cast<std::size_t>(c)];
    for (int r : p_.columns[static_cast<std::size_t>(c)]) {
      if (count_[static_cast<std::size_t>(r)]++ == 0) uncovered_.erase(r);
    }
  }
  void remove(int c) {
    chosen_[static_cast<std::size_t>(c)] = 0;
    members_.erase(std::find(members_.begin(), members_.end(), c));
    weight_ -= p_.weights[static_cast<std::size_t>(c)];
    for (int r : p_.columns[static_cast<std::size_t>(c)]) {
      if (--count_[static_cast<std::size_t>(r)] == 0) uncovered_.insert(r);
    }
  }

  std::vector<long long> tabuUntil_;
  long long step_ = 0;
};

}  // namespace

std::vector<int> localSearchSetCover(const SetCoverProblem& p, double seconds, std::uint64_t seed) {
  std::vector<int> start = greedySetCover(p, seed);
  if (start.empty()) return start;
  return RowWeightingSearch(p, seed).run(start, seconds);
}

std::vector<int> exchangeSearchSetCover(const SetCoverProblem& p, double seconds,
                                        std::uint64_t seed) {
  std::vector<int> start = greedySetCover(p, seed);
  if (start.empty()) return start;
  return BudgetExchangeSearch(p, seed).run(start, seconds);
}

#ifdef LOTTO_WHEELS_WITHOUT_CBC

std::vector<int> solveSetCover(const SetCoverProblem& p, double, std::uint64_t seed) {
  std::vector<int> best = greedySetCover(p, seed);
  std::sort(best.begin(), best.end());
  return best;
}

#else

namespace {

// CBC on the problem from `start`; the chosen columns of its best cover, or `start`.
std::vector<int> runSolver(const SetCoverProblem& p, const std::vector<int>& start, double seconds,
                           std::uint64_t seed) {
  const int n = static_cast<int>(p.columns.size());
  std::vector<CoinBigIndex> begin{0};
  std::vector<int> index;
  std::vector<double> value;
  for (const auto& col : p.columns) {
    index.insert(index.end(), col.begin(), col.end());
    value.insert(value.end(), col.size(), 1.0);
    begin.push_back(static_cast<CoinBigIndex>(index.size()));
  }
  const std::vector<double> colLower(static_cast<std::size_t>(n), 0.0);
  const std::vector<double> colUpper(static_cast<std::size_t>(n), 1.0);
  const std::vector<double> rowLower(static_cast<std::size_t>(p.rows), 1.0);
  const std::vector<double> rowUpper(static_cast<std::size_t>(p.rows), 1e30);
  Cbc_Model* model = Cbc_newModel();
  Cbc_loadProblem(model, n, p.rows, begin.data(), index.data(), value.data(), colLower.data(),
                  colUpper.data(), p.weights.data(), rowLower.data(), rowUpper.data());
  for (int c = 0; c < n; ++c)
    Cbc_setInteger(model, c);
  std::vector<double> startValues(static_cast<std::size_t>(n), 0.0);
  for (int c : start)
    startValues[static_cast<std::size_t>(c)] = 1.0;
  std::vector<int> all(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c)
    all[static_cast<std::size_t>(c)] = c;
  Cbc_setMIPStartI(model, n, all.data(), startValues.data());
  Cbc_setLogLevel(model, 0);
  Cbc_setMaximumSeconds(model, seconds);
  Cbc_setParameter(model, "randomSeed", std::to_string(seed % 1000000 + 1).c_str());
  Cbc_solve(model);
  std::vector<int> chosen;
  if (const double* solution = Cbc_bestSolution(model)) {
    for (int c = 0; c < n; ++c) {
      if (solution[c] > 0.5) chosen.push_back(c);
    }
  }
  Cbc_deleteModel(model);
  return chosen.empty() ? start : chosen;
}

bool coversEveryRow(const SetCoverProblem& p, const std::vector<int>& chosen) {
  std::vector<char> covered(static_cast<std::size_t>(p.rows), 0);
  for (int c : chosen) {
    if (c < 0 || c >= static_cast<int>(p.columns.size())) return false;
    for (int r : p.columns[static_cast<std::size_t>(c)])
      covered[static_cast<std::size_t>(r)] = 1;
  }
  return std::all_of(covered.begin(), covered.end(), [](char x) { return x != 0; });
}

}  // namespace

std::vector<int> solveSetCover(const SetCoverProblem& p, double seconds, std::uint64_t seed) {
  std::vector<int> best = greedySetCover(p, seed);
  if (best.empty()) return best;
  // CBC checks its time limit only between phases and can run far past it in the root
  // relaxation, so it runs in a child process that is stopped at twice the limit.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return best;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return best;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    const std::vector<int> chosen = runSolver(p, best, seconds, seed);
    const std::size_t bytes = chosen.size() * sizeof(int);
    std::size_t written = 0;
    while (written < bytes) {
      const ssize_t w = write(pipeEnds[1], reinterpret_cast<const char*>(chosen.data()) + written,
                              bytes - written);
      if (w <= 0) break;
      written += static_cast<std::size_t>(w);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(2 * seconds + 1));
  std::vector<char> received;
  bool finished = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd watch{pipeEnds[0], POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(left)) <= 0) break;
    char buffer[65536];
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) {
      finished = got == 0;
      break;
    }
    received.insert(received.end(), buffer, buffer + got);
  }
  close(pipeEnds[0]);
  if (!finished) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (finished && received.size() % sizeof(int) == 0) {
    std::vector<int> chosen(received.size() / sizeof(int));
    std::memcpy(chosen.data(), received.data(), received.size());
    // CBC's answer counts only if it really covers every row.
    if (coversEveryRow(p, chosen) && weightOf(p, chosen) < weightOf(p, best)) best = chosen;
  }
  std::sort(best.begin(), best.end());
  return best;
}

#endif

}  // namespace wheels
