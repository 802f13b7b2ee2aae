#include "tools/wheels/set_cover.h"

#include <coin/Cbc_C_Interface.h>

#include <algorithm>
#include <cmath>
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

std::vector<int> solveSetCover(const SetCoverProblem& p, double seconds, std::uint64_t seed) {
  std::vector<int> best = greedySetCover(p, seed);
  if (best.empty()) return best;
  const int n = static_cast<int>(p.columns.size());
  std::vector<CoinBigIndex> start{0};
  std::vector<int> index;
  std::vector<double> value;
  for (const auto& col : p.columns) {
    index.insert(index.end(), col.begin(), col.end());
    value.insert(value.end(), col.size(), 1.0);
    start.push_back(static_cast<CoinBigIndex>(index.size()));
  }
  const std::vector<double> colLower(static_cast<std::size_t>(n), 0.0);
  const std::vector<double> colUpper(static_cast<std::size_t>(n), 1.0);
  const std::vector<double> rowLower(static_cast<std::size_t>(p.rows), 1.0);
  const std::vector<double> rowUpper(static_cast<std::size_t>(p.rows), 1e30);
  Cbc_Model* model = Cbc_newModel();
  Cbc_loadProblem(model, n, p.rows, start.data(), index.data(), value.data(), colLower.data(),
                  colUpper.data(), p.weights.data(), rowLower.data(), rowUpper.data());
  for (int c = 0; c < n; ++c)
    Cbc_setInteger(model, c);
  std::vector<double> startValues(static_cast<std::size_t>(n), 0.0);
  for (int c : best)
    startValues[static_cast<std::size_t>(c)] = 1.0;
  std::vector<int> all(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c)
    all[static_cast<std::size_t>(c)] = c;
  Cbc_setMIPStartI(model, n, all.data(), startValues.data());
  Cbc_setLogLevel(model, 0);
  Cbc_setMaximumSeconds(model, seconds);
  Cbc_setParameter(model, "randomSeed", std::to_string(seed % 1000000 + 1).c_str());
  Cbc_solve(model);
  const double* solution = Cbc_bestSolution(model);
  if (solution) {
    std::vector<int> chosen;
    for (int c = 0; c < n; ++c) {
      if (solution[c] > 0.5) chosen.push_back(c);
    }
    // CBC's answer counts only if it really covers every row.
    std::vector<char> covered(static_cast<std::size_t>(p.rows), 0);
    for (int c : chosen) {
      for (int r : p.columns[static_cast<std::size_t>(c)])
        covered[static_cast<std::size_t>(r)] = 1;
    }
    const bool complete =
        std::all_of(covered.begin(), covered.end(), [](char x) { return x != 0; });
    if (complete && weightOf(p, chosen) < weightOf(p, best)) best = chosen;
  }
  Cbc_deleteModel(model);
  return best;
}

}  // namespace wheels
