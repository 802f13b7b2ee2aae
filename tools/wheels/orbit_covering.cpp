#include "tools/wheels/orbit_covering.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_set>

#include "tools/wheels/set_cover.h"

namespace wheels {
namespace {

constexpr std::size_t kLargestForSolver = 1500;

bool isPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

int power(int base, int exponent, int p) {
  long long r = 1;
  for (int i = 0; i < exponent; ++i)
    r = r * base % p;
  return static_cast<int>(r);
}

int primitiveRoot(int p) {
  for (int g = 2; g < p; ++g) {
    bool primitive = true;
    for (int d = 1; d < p - 1; ++d) {
      if ((p - 1) % d == 0 && power(g, d, p) == 1) {
        primitive = false;
        break;
      }
    }
    if (primitive) return g;
  }
  return 1;
}

std::string fixedSuffix(int fixed) {
  std::string suffix;
  if (fixed > 0) {
    suffix += " + ";
    suffix += std::to_string(fixed);
    suffix += " fixed";
  }
  return suffix;
}

Permutation identity(int v) {
  Permutation g(static_cast<std::size_t>(v));
  std::iota(g.begin(), g.end(), 0);
  return g;
}

// `cycles` cycles of length n side by side, turned together; positions past them are fixed.
Permutation parallelShift(int v, int n, int cycles) {
  Permutation g = identity(v);
  for (int c = 0; c < cycles; ++c) {
    for (int i = 0; i < n; ++i)
      g[static_cast<std::size_t>(c * n + i)] = c * n + (i + 1) % n;
  }
  return g;
}

// A permutation of 0..n-1 applied alike to each of `copies` blocks of n positions side by side;
// positions past them are fixed.
Permutation onCopies(const Permutation& g, int n, int copies, int v) {
  Permutation all = identity(v);
  for (int c = 0; c < copies; ++c) {
    for (int x = 0; x < n; ++x)
      all[static_cast<std::size_t>(c * n + x)] = c * n + g[static_cast<std::size_t>(x)];
  }
  return all;
}

// Each of `copies` blocks of n positions moved onto the next, cyclically; positions past them
// are fixed.
Permutation turnCopies(int v, int n, int copies) {
  Permutation turn = identity(v);
  for (int x = 0; x < n * copies; ++x)
    turn[static_cast<std::size_t>(x)] = (x + n) % (n * copies);
  return turn;
}

Permutation multiply(int v, int p, int a) {
  Permutation g = identity(v);
  for (int x = 0; x < p; ++x)
    g[static_cast<std::size_t>(x)] = static_cast<int>(1LL * a * x % p);
  return g;
}

// GF(q) for a prime power q = p^n: elements 0..q-1 as base-p digit vectors (coefficients of a
// polynomial in x modulo a monic irreducible of degree n), with addition and multiplication tables.
struct GaloisField {
  int p = 0, q = 0;
  std::vector<int> add, mul;  // q x q tables
};

std::optional<GaloisField> galoisField(int q) {
  int p = 0;
  for (int d = 2; d <= q; ++d) {
    if (q % d == 0) {
      p = d;
      break;
    }
  }
  int n = 0;
  for (int r = q; r > 1; r /= p) {
    if (r % p != 0) return std::nullopt;
    ++n;
  }
  auto digits = [&](int x) {
    std::vector<int> d(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i, x /= p)
      d[static_cast<std::size_t>(i)] = x % p;
    return d;
  };
  auto number = [&](const std::vector<int>& d) {
    int x = 0;
    for (int i = n - 1; i >= 0; --i)
      x = x * p + d[static_cast<std::size_t>(i)];
    return x;
  };
  // Product modulo x^n - c(x), where c holds the low coefficients of the modulus.
  auto product = [&](int a, int b, const std::vector<int>& c) {
    std::vector<int> r(static_cast<std::size_t>(2 * n), 0);
    const auto da = digits(a), db = digits(b);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j)
        r[static_cast<std::size_t>(i + j)] +=
            da[static_cast<std::size_t>(i)] * db[static_cast<std::size_t>(j)];
    }
    for (int i = 2 * n - 1; i >= n; --i) {
      const int top = r[static_cast<std::size_t>(i)] % p;
      for (int j = 0; j < n; ++j)
        r[static_cast<std::size_t>(i - n + j)] += top * c[static_cast<std::size_t>(j)];
    }
    r.resize(static_cast<std::size_t>(n));
    for (auto& x : r)
      x %= p;
    return number(r);
  };
  GaloisField f{p, q, std::vector<int>(static_cast<std::size_t>(q * q)),
                std::vector<int>(static_cast<std::size_t>(q * q))};
  for (int a = 0; a < q; ++a) {
    for (int b = 0; b < q; ++b) {
      const auto da = digits(a), db = digits(b);
      std::vector<int> s(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] =
            (da[static_cast<std::size_t>(i)] + db[static_cast<std::size_t>(i)]) % p;
      f.add[static_cast<std::size_t>(a * q + b)] = number(s);
    }
  }
  // The modulus is irreducible when every non-zero element has an inverse.
  for (int c = 0; c < q; ++c) {
    const auto coefficients = digits(c);
    bool field = true;
    for (int a = 1; a < q && field; ++a) {
      bool inverse = false;
      for (int b = 1; b < q && !inverse; ++b)
        inverse = product(a, b, coefficients) == 1;
      field = inverse;
    }
    if (!field) continue;
    for (int a = 0; a < q; ++a) {
      for (int b = 0; b < q; ++b)
        f.mul[static_cast<std::size_t>(a * q + b)] = product(a, b, coefficients);
    }
    return f;
  }
  return std::nullopt;
}

// Affine maps x -> ax + b of GF(q) on the first q positions with a in the subgroup of order d of
// the multiplicative group; the remaining positions are fixed.
std::vector<Permutation> affineGenerators(const GaloisField& f, int v, int d) {
  std::vector<Permutation> generators;
  // Translations by 1, p, p^2, ... generate the additive group.
  for (int b = 1; b < f.q; b *= f.p) {
    Permutation g = identity(v);
    for (int x = 0; x < f.q; ++x)
      g[static_cast<std::size_t>(x)] = f.add[static_cast<std::size_t>(x * f.q + b)];
    generators.push_back(g);
  }
  if (d > 1) {
    int root = 0;
    for (int a = 2; a < f.q && root == 0; ++a) {
      int order = 1;
      for (int x = a; x != 1; x = f.mul[static_cast<std::size_t>(x * f.q + a)])
        ++order;
      if (order == f.q - 1) root = a;
    }
    int a = 1;
    for (int i = 0; i < (f.q - 1) / d; ++i)
      a = f.mul[static_cast<std::size_t>(a * f.q + root)];
    Permutation g = identity(v);
    for (int x = 0; x < f.q; ++x)
      g[static_cast<std::size_t>(x)] = f.mul[static_cast<std::size_t>(a * f.q + x)];
    generators.push_back(g);
  }
  return generators;
}

// AGL(2,3) on the 24 objects of the affine plane of order 3 (positions in this order): its 9
// points (x, y) at 3x + y, its 12 lines, and the 3 ways to pair off its 4 parallel classes. The
// positions from 24 on are fixed.
std::vector<Permutation> affinePlaneOrder3Generators(int v) {
  // Directions (1,0), (0,1), (1,1), (1,2); the line of direction d through (x, y).
  const int dir[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, 2}};
  auto directionOf = [&](int dx, int dy) {
    for (int d = 0; d < 4; ++d) {
      for (int l = 1; l <= 2; ++l) {
        if ((l * dir[d][0]) % 3 == dx && (l * dir[d][1]) % 3 == dy) return d;
      }
    }
    return -1;
  };
  auto lineMask = [&](int d, int x, int y) {
    int mask = 0;
    for (int l = 0; l < 3; ++l)
      mask |= 1 << (3 * ((x + l * dir[d][0]) % 3) + (y + l * dir[d][1]) % 3);
    return mask;
  };
  std::vector<int> lines;
  for (int d = 0; d < 4; ++d) {
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 3; ++y) {
        const int mask = lineMask(d, x, y);
        if (std::find(lines.begin(), lines.end(), mask) == lines.end()) lines.push_back(mask);
      }
    }
  }
  // Pairing i puts direction 0 with direction i + 1.
  auto pairingOf = [&](int d0, int d1) {
    return d0 == 0 ? d1 - 1 : d1 == 0 ? d0 - 1 : 5 - d0 - d1;
  };
  // x -> Ax + b with A = (a b; c d), b = (e, f).
  auto affine = [&](int a, int b, int c, int d, int e, int f) {
    Permutation g = identity(v);
    auto image = [&](int pt) {
      const int x = pt / 3, y = pt % 3;
      return 3 * ((a * x + b * y + e) % 3) + (c * x + d * y + f) % 3;
    };
    for (int pt = 0; pt < 9; ++pt)
      g[static_cast<std::size_t>(pt)] = image(pt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int mask = 0;
      for (int pt = 0; pt < 9; ++pt) {
        if (lines[i] >> pt & 1) mask |= 1 << image(pt);
      }
      g[9 + i] = 9 + static_cast<int>(std::find(lines.begin(), lines.end(), mask) - lines.begin());
    }
    auto dirImage = [&](int dd) {
      return directionOf((a * dir[dd][0] + b * dir[dd][1]) % 3,
                         (c * dir[dd][0] + d * dir[dd][1]) % 3);
    };
    for (int i = 0; i < 3; ++i) {
      // pairing i: {0, i + 1} and the other two; its image is the pairing of the images.
      g[static_cast<std::size_t>(21 + i)] = 21 + pairingOf(dirImage(0), dirImage(i + 1));
    }
    return g;
  };
  return {affine(1, 0, 0, 1, 1, 0), affine(1, 0, 0, 1, 0, 1), affine(1, 1, 0, 1, 0, 0),
          affine(1, 0, 1, 1, 0, 0), affine(1, 0, 0, 2, 0, 0)};
}

// Subgroups of the Mathieu group M24 that searches over random words in its generators turned
// up, each given by two generators on 24 points. The points in `dropped` (a union of the group's
// orbits) are left out: the group acts on the other 24 - |dropped| points, relabelled in order.
struct FoundSubgroup {
  const char* name;
  int images[2][24];
  std::vector<int> dropped;
};

const std::vector<FoundSubgroup>& foundSubgroups() {
  static const std::vector<FoundSubgroup> found{
      {"M24 subgroup of order 384",
       {{0, 1, 12, 8, 18, 15, 6, 11, 3, 16, 23, 7, 2, 13, 14, 5, 9, 17, 4, 20, 19, 21, 22, 10},
        {3, 4, 5, 13, 14, 10, 23, 17, 11, 0, 16, 18, 22, 9, 15, 1, 2, 7, 19, 8, 21, 20, 12, 6}},
       {}},
      {"M24 subgroup of order 160 (20 + 4 fixed points)",
       {{22, 10, 21, 1, 4, 6, 20, 7, 8, 12, 19, 0, 2, 13, 3, 5, 9, 15, 23, 14, 17, 16, 18, 11},
        {16, 1, 2, 23, 4, 19, 21, 7, 8, 11, 22, 9, 17, 13, 15, 14, 0, 12, 18, 5, 20, 6, 10, 3}},
       {}},
      {"M24 subgroup of order 1728 (12 + 12)",
       {{14, 18, 2, 4, 5, 3, 19, 7, 10, 9, 15, 0, 13, 20, 11, 8, 1, 6, 16, 17, 12, 21, 22, 23},
        {2, 6, 15, 17, 16, 1, 5, 22, 7, 23, 11, 21, 4, 18, 9, 0, 12, 19, 20, 3, 13, 10, 8, 14}},
       {}},
      {"M24 subgroup of order 1320 on 22 points",
       {{7, 17, 8, 18, 19, 14, 9, 0, 2, 6, 13, 15, 21, 10, 5, 11, 22, 1, 3, 4, 23, 12, 16, 20},
        {14, 6, 2, 3, 7, 16, 20, 17, 5, 13, 0, 21, 12, 15, 10, 9, 8, 4, 18, 11, 1, 19, 22, 23}},
       {3, 18}},
      {"M24 subgroup of order 144 on 23 points",
       {{11, 10, 0, 3, 8, 15, 6, 7, 17, 9, 18, 2, 23, 5, 21, 13, 12, 4, 1, 19, 20, 22, 14, 16},
        {21, 6, 10, 19, 4, 18, 23, 7, 8, 3, 12, 13, 2, 14, 11, 0, 5, 17, 16, 9, 20, 15, 22, 1}},
       {7}},
      {"M24 subgroup of order 144 on 22 points",
       {{11, 10, 0, 3, 8, 15, 6, 7, 17, 9, 18, 2, 23, 5, 21, 13, 12, 4, 1, 19, 20, 22, 14, 16},
        {21, 6, 10, 19, 4, 18, 23, 7, 8, 3, 12, 13, 2, 14, 11, 0, 5, 17, 16, 9, 20, 15, 22, 1}},
       {7, 20}},
      {"M24 subgroup of order 336 (16 + 7 + 1)",
       {{0, 1, 6, 3, 4, 5, 13, 16, 8, 19, 9, 18, 17, 2, 20, 11, 23, 21, 15, 10, 22, 12, 14, 7},
        {15, 11, 2, 12, 4, 21, 13, 7, 9, 10, 8, 22, 23, 19, 14, 16, 0, 17, 18, 6, 5, 20, 1, 3}},
       {}},
      {"M24 subgroup of order 1344 (transitive)",
       {{13, 9, 11, 2, 16, 19, 21, 23, 12, 20, 7, 3, 18, 15, 5, 0, 17, 4, 8, 14, 1, 22, 6, 10},
        {5, 18, 13, 0, 19, 17, 4, 15, 2, 9, 6, 14, 11, 10, 20, 16, 12, 1, 23, 8, 7, 21, 22, 3}},
       {}},
      {"M24 subgroup of order 80 on 23 points",
       {{11, 1, 21, 10, 7, 18, 4, 20, 13, 3, 0, 9, 5, 19, 12, 14, 16, 6, 15, 2, 17, 8, 22, 23},
        {9, 1, 10, 13, 4, 11, 6, 7, 12, 0, 2, 5, 8, 3, 15, 14, 19, 17, 21, 16, 20, 18, 22, 23}},
       {1}},
      {"M24 subgroup of order 48 (12 + 4 + 4 + 3 + 1)",
       {{18, 1, 6, 14, 4, 16, 2, 7, 10, 9, 8, 22, 12, 13, 3, 20, 5, 21, 0, 19, 15, 17, 11, 23},
        {20, 7, 2, 19, 17, 11, 8, 12, 10, 5, 6, 4, 1, 21, 13, 18, 14, 22, 15, 16, 0, 3, 9, 23}},
       {}},
      {"M24 subgroup of order 80 (20 + 1 + 1 + 1 + 1)",
       {{21, 7, 20, 3, 18, 5, 16, 1, 13, 17, 10, 12, 11, 8, 14, 15, 6, 9, 4, 19, 2, 0, 22, 23},
        {1, 14, 21, 3, 7, 13, 20, 22, 11, 19, 10, 18, 4, 2, 6, 15, 12, 5, 9, 8, 0, 17, 16, 23}},
       {}},
      {"M24 subgroup of order 64 (16 + 4 + 2 + 1 + 1)",
       {{19, 18, 2, 8, 4, 7, 6, 5, 3, 12, 10, 22, 9, 16, 14, 15, 13, 17, 1, 0, 21, 20, 11, 23},
        {0, 16, 3, 9, 7, 18, 6, 12, 1, 20, 8, 19, 21, 15, 23, 5, 10, 17, 13, 11, 2, 4, 22, 14}},
       {}},
      {"M24 subgroup of order 64 (16 + 4 + 2 + 2)",
       {{0, 17, 2, 21, 19, 20, 9, 7, 8, 6, 10, 15, 18, 13, 23, 11, 16, 1, 12, 4, 5, 3, 22, 14},
        {13, 12, 16, 20, 19, 21, 18, 6, 9, 14, 8, 11, 10, 1, 0, 15, 17, 23, 2, 4, 5, 3, 7, 22}},
       {}},
      {"M24 subgroup of order 96 (16 + 3 + 3 + 1 + 1)",
       {{13, 4, 2, 3, 1, 11, 6, 9, 15, 7, 5, 20, 0, 18, 14, 22, 8, 23, 12, 17, 10, 19, 16, 21},
        {15, 3, 2, 1, 4, 21, 6, 14, 10, 9, 8, 23, 22, 19, 7, 0, 16, 17, 18, 13, 20, 5, 12, 11}},
       {}},
      {"M24 subgroup of order 120 (15 + 5 + 2 + 1 + 1)",
       {{15, 9, 2, 18, 23, 5, 16, 7, 8, 1, 21, 20, 12, 13, 22, 0, 6, 17, 3, 19, 11, 10, 14, 4},
        {8, 10, 14, 15, 18, 9, 6, 7, 1, 3, 11, 0, 17, 5, 12, 13, 16, 22, 23, 19, 4, 20, 2, 21}},
       {}},
      {"M24 subgroup of order 48 (12 + 6 + 6)",
       {{5, 0, 7, 23, 14, 6, 1, 2, 11, 13, 18, 8, 10, 9, 17, 20, 4, 16, 21, 15, 22, 12, 19, 3},
        {8, 5, 15, 18, 13, 1, 11, 22, 0, 17, 21, 6, 23, 4, 19, 2, 20, 9, 3, 14, 16, 10, 7, 12}},
       {}},
      {"M24 subgroup of order 48 (16 + 4 + 1 + 1 + 1 + 1)",
       {{0, 15, 2, 5, 3, 4, 6, 20, 9, 16, 13, 11, 1, 21, 14, 12, 8, 19, 7, 22, 18, 10, 17, 23},
        {1, 15, 2, 3, 20, 21, 6, 5, 10, 16, 22, 11, 12, 19, 14, 0, 18, 4, 9, 23, 17, 7, 8, 13}},
       {}},
      {"M24 subgroup of order 96 (12 + 8 + 2 + 1 + 1)",
       {{4, 5, 15, 19, 23, 18, 6, 2, 10, 8, 13, 14, 22, 16, 11, 7, 21, 17, 1, 3, 0, 9, 20, 12},
        {1, 0, 22, 3, 5, 4, 6, 12, 11, 9, 10, 8, 7, 21, 14, 18, 16, 17, 15, 19, 23, 13, 2, 20}},
       {}},
      {"M24 subgroup of order 42 (14 + 7 + 2 + 1)",
       {{15, 1, 4, 8, 19, 7, 14, 18, 12, 9, 0, 11, 3, 17, 16, 10, 6, 23, 5, 2, 20, 21, 22, 13},
        {17, 14, 2, 23, 7, 4, 15, 5, 6, 9, 16, 18, 20, 10, 12, 13, 8, 1, 19, 11, 0, 22, 21, 3}},
       {}},
      {"M24 subgroup of order 48 (16 + 4 + 3 + 1)",
       {{10, 18, 12, 3, 0, 21, 2, 5, 8, 15, 4, 11, 6, 13, 19, 17, 16, 9, 22, 23, 20, 7, 1, 14},
        {10, 1, 7, 12, 4, 11, 19, 9, 15, 23, 0, 14, 8, 5, 13, 3, 18, 21, 16, 17, 20, 6, 22, 2}},
       {}},
      {"M24 subgroup of order 64 (16 + 4 + 4)",
       {{16, 1, 15, 21, 14, 5, 6, 18, 11, 20, 10, 8, 22, 13, 4, 2, 0, 17, 7, 19, 9, 3, 12, 23},
        {15, 16, 21, 1, 22, 7, 10, 2, 8, 11, 17, 9, 5, 18, 12, 3, 4, 23, 14, 0, 20, 13, 19, 6}},
       {}},
      {"M24 subgroup of order 60 (15 + 5 + 3 + 1)",
       {{0, 1, 7, 3, 5, 2, 11, 4, 10, 13, 8, 16, 22, 18, 17, 15, 19, 21, 23, 6, 14, 20, 12, 9},
        {12, 7, 2, 3, 1, 4, 23, 5, 18, 20, 21, 11, 0, 17, 19, 16, 9, 13, 6, 10, 15, 14, 22, 8}},
       {}},
  };
  return found;
}

// The subgroup's generators on the 24 - |dropped| other points, relabelled in order, the
// positions from there to v fixed.
std::vector<Permutation> foundSubgroupGenerators(const FoundSubgroup& f,
                                                 const std::vector<int>& dropped, int v) {
  std::vector<int> label(24, -1);
  for (int x = 0, next = 0; x < 24; ++x) {
    if (std::find(dropped.begin(), dropped.end(), x) == dropped.end()) label[x] = next++;
  }
  std::vector<Permutation> result;
  for (const auto& images : f.images) {
    Permutation g = identity(v);
    for (int x = 0; x < 24; ++x) {
      if (label[static_cast<std::size_t>(x)] >= 0) {
        g[static_cast<std::size_t>(label[static_cast<std::size_t>(x)])] =
            label[static_cast<std::size_t>(images[x])];
      }
    }
    result.push_back(std::move(g));
  }
  return result;
}

struct Restriction {
  std::vector<int> orbitSizes;  // of the kept orbits, largest first
  int fixed = 0;
  std::vector<Permutation> generators;
};

// A found subgroup acting on a union of its orbits of more than one point (12 or more points),
// the other positions up to v fixed (up to 3, or as many as it fixes on 24 and one more): on 21
// and 22 positions the order-80 subgroup's orbits of 16 and 5 points gave orbit wheels well below
// the table's (6,21 "7,5" 480 against 510, 6,22 "6,5" 1,524 against 1,584). The restrictions
// `foundSubgroups` lists already are left out, and so are repeats of one subgroup.
std::vector<Restriction> foundSubgroupRestrictions(int v) {
  const auto& found = foundSubgroups();
  auto sameImages = [](const FoundSubgroup& a, const FoundSubgroup& b) {
    return std::equal(&a.images[0][0], &a.images[0][0] + 48, &b.images[0][0]);
  };
  std::vector<Restriction> result;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const FoundSubgroup& f = found[i];
    if (std::any_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const FoundSubgroup& e) { return sameImages(e, f); })) {
      continue;
    }
    std::vector<Permutation> onAll;
    for (const auto& images : f.images)
      onAll.emplace_back(images, images + 24);
    const SubsetOrbits orbits = subsetOrbits(24, 1, onAll);
    std::vector<std::vector<int>> moved(orbits.size.size());  // points of each orbit, ascending
    for (int x = 0; x < 24; ++x)
      moved[static_cast<std::size_t>(orbits.of[static_cast<std::size_t>(x)])].push_back(x);
    const auto singles = std::erase_if(moved, [](const auto& o) { return o.size() == 1; });
    const std::size_t subsets = std::size_t{1} << moved.size();
    for (std::size_t choice = 1; choice < subsets; ++choice) {
      std::vector<int> kept;
      std::vector<int> sizes;
      for (std::size_t o = 0; o < moved.size(); ++o) {
        if (choice >> o & 1) {
          kept.insert(kept.end(), moved[o].begin(), moved[o].end());
          sizes.push_back(static_cast<int>(moved[o].size()));
        }
      }
      const int points = static_cast<int>(kept.size());
      const int fixed = v - points;
      if (points < 12 || fixed < 0 || fixed > std::max(3, static_cast<int>(singles) + 1)) continue;
      // An entry of this subgroup keeps exactly these moved points, and as many fixed ones or
      // one fewer (it is also listed with one fixed position more).
      const bool listed = std::any_of(found.begin(), found.end(), [&](const FoundSubgroup& e) {
        if (!sameImages(e, f)) return false;
        int keptFixed = 0;
        for (int x = 0; x < 24; ++x) {
          const bool dropped = std::find(e.dropped.begin(), e.dropped.end(), x) != e.dropped.end();
          const bool single =
              orbits.size[static_cast<std::size_t>(orbits.of[static_cast<std::size_t>(x)])] == 1;
          if (single) {
            keptFixed += dropped ? 0 : 1;
          } else if (dropped == (std::find(kept.begin(), kept.end(), x) != kept.end())) {
            return false;
          }
        }
        return fixed == keptFixed || fixed == keptFixed + 1;
      });
      if (listed) continue;
      std::vector<int> dropped;
      for (int x = 0; x < 24; ++x) {
        if (std::find(kept.begin(), kept.end(), x) == kept.end()) dropped.push_back(x);
      }
      std::sort(sizes.rbegin(), sizes.rend());
      result.push_back({std::move(sizes), fixed, foundSubgroupGenerators(f, dropped, v)});
    }
  }
  return result;
}

std::vector<Mask> expandOrbit(Mask representative, const std::vector<Permutation>& generators) {
  std::vector<Mask> members{representative};
  std::unordered_set<Mask> seen{representative};
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (const auto& g : generators) {
      const Mask y = applyPermutation(g, members[i]);
      if (seen.insert(y).second) members.push_back(y);
    }
  }
  return members;
}

}  // namespace

Mask applyPermutation(const Permutation& g, Mask s) {
  Mask image = 0;
  for (; s; s &= s - 1)
    image |= Mask{1} << g[static_cast<std::size_t>(std::countr_zero(s))];
  return image;
}

SubsetOrbits subsetOrbits(int v, int r, const std::vector<Permutation>& generators) {
  SubsetOrbits o;
  o.of.assign(kBinom.c[v][r], -1);
  std::vector<Mask> stack;
  forEachSubset(allPositions(v), r, [&](Mask s) {
    if (o.of[rankOf(s)] >= 0) return;
    const auto id = static_cast<std::int32_t>(o.representative.size());
    o.representative.push_back(s);
    std::int32_t size = 0;
    o.of[rankOf(s)] = id;
    stack.push_back(s);
    while (!stack.empty()) {
      const Mask x = stack.back();
      stack.pop_back();
      ++size;
      for (const auto& g : generators) {
        const Mask y = applyPermutation(g, x);
        if (o.of[rankOf(y)] < 0) {
          o.of[rankOf(y)] = id;
          stack.push_back(y);
        }
      }
    }
    o.size.push_back(size);
  });
  return o;
}

std::vector<Permutation> groupElements(const PermutationGroup& group, std::size_t limit) {
  std::vector<Permutation> elements{identity(group.v)};
  std::set<Permutation> seen(elements.begin(), elements.end());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    for (const auto& g : group.generators) {
      Permutation product(elements[i].size());
      for (std::size_t x = 0; x < product.size(); ++x)
        product[x] = g[static_cast<std::size_t>(elements[i][x])];
      if (seen.insert(product).second) {
        if (elements.size() == limit) return {};
        elements.push_back(std::move(product));
      }
    }
  }
  return elements;
}

std::vector<PermutationGroup> candidateGroups(int v, const std::string& namePart) {
  std::vector<PermutationGroup> groups;
  for (int fixed = 0; fixed <= 3; ++fixed) {
    const int n = v - fixed;
    if (n < 3) continue;
    groups.push_back(
        {std::string("Z") + std::to_string(n) + fixedSuffix(fixed), v, {parallelShift(v, n, 1)}});
  }
  for (int cycles = 2; cycles <= 4; ++cycles) {
    for (int fixed = 0; fixed <= 1; ++fixed) {
      if ((v - fixed) % cycles != 0 || (v - fixed) / cycles < 3) continue;
      const int n = (v - fixed) / cycles;
      groups.push_back({std::to_string(cycles) + " x Z" + std::to_string(n) + fixedSuffix(fixed),
                        v,
                        {parallelShift(v, n, cycles)}});
    }
  }
  // Up to six fixed points: 6,23 -> 5,5 in the reference (6,156 = 18 x 342) fits AGL(1,19) + 4.
  for (int fixed = 0; fixed <= 6; ++fixed) {
    const int p = v - fixed;
    if (!isPrime(p) || p < 5) continue;
    const int g = primitiveRoot(p);
    for (int d = 2; d < p; ++d) {
      if ((p - 1) % d != 0) continue;
      groups.push_back({std::string("AGL(1,") + std::to_string(p) + ") order " +
                            std::to_string(p * d) + fixedSuffix(fixed),
                        v,
                        {parallelShift(v, p, 1), multiply(v, p, power(g, (p - 1) / d, p))}});
    }
  }
  // Composite n: x -> ax + b modulo n with a in a cyclic group of units, one group per subgroup.
  for (int fixed = 0; fixed <= 4; ++fixed) {
    const int n = v - fixed;
    if (n < 6 || isPrime(n)) continue;
    std::set<std::set<int>> subgroups;
    for (int a = 2; a < n; ++a) {
      if (std::gcd(a, n) != 1) continue;
      std::set<int> powers;
      for (int x = 1; powers.insert(x).second; x = x * a % n) {
      }
      if (!subgroups.insert(powers).second) continue;
      groups.push_back({"ax + b mod " + std::to_string(n) + ", a in <" + std::to_string(a) +
                            "> order " + std::to_string(n * static_cast<int>(powers.size())) +
                            fixedSuffix(fixed),
                        v,
                        {parallelShift(v, n, 1), multiply(v, n, a)}});
    }
  }
  // Prime powers that are not primes: the additive group of GF(q) and affine groups over it.
  for (int fixed = 0; fixed <= 3; ++fixed) {
    const int q = v - fixed;
    if (q < 4 || isPrime(q)) continue;
    const auto field = galoisField(q);
    if (!field) continue;
    for (int d = 1; d < q; ++d) {
      if ((q - 1) % d != 0) continue;
      groups.push_back({std::string("AGL(1,") + std::to_string(q) + ") order " +
                            std::to_string(q * d) + fixedSuffix(fixed),
                        v, affineGenerators(*field, v, d)});
    }
  }
  // The semilinear maps x -> a x^(p^i) + b of GF(q), a of order d, on one to four copies of the
  // field (acting alike on each, the copies also turned cyclically).
  for (int copies = 1; copies <= 4; ++copies) {
    for (int fixed = 0; fixed <= (copies == 1 ? 3 : 1); ++fixed) {
      if ((v - fixed) % copies != 0) continue;
      const int q = (v - fixed) / copies;
      // One copy of a prime field is the maps ax + b mod p above; on two or more copies it is not.
      if (q < 4 || (isPrime(q) && copies == 1)) continue;
      const auto field = galoisField(q);
      if (!field) continue;
      int degree = 0;
      for (int r = q; r > 1; r /= field->p)
        ++degree;
      Permutation frobenius = identity(q);
      for (int x = 0; x < q; ++x) {
        int y = 1;
        for (int i = 0; i < field->p; ++i)
          y = field->mul[static_cast<std::size_t>(y * q + x)];
        frobenius[static_cast<std::size_t>(x)] = y;
      }
      for (int d = 1; d < q; ++d) {
        if ((q - 1) % d != 0) continue;
        std::vector<Permutation> generators;
        for (const auto& g : affineGenerators(*field, q, d))
          generators.push_back(onCopies(g, q, copies, v));
        generators.push_back(onCopies(frobenius, q, copies, v));
        if (copies > 1) generators.push_back(turnCopies(v, q, copies));
        groups.push_back({"AGammaL(1," + std::to_string(q) + ")" +
                              (copies > 1 ? " x Z" + std::to_string(copies) : "") + " order " +
                              std::to_string(q * d * degree * copies) + fixedSuffix(fixed),
                          v, std::move(generators)});
      }
    }
  }
  // Intransitive: two cycles of lengths a and b (b = a or a + 1) turned independently, the
  // direct product Z_a x Z_b; and for a prime p = a = b, x -> cx + d on each cycle independently
  // with c in the subgroup of order e of the units. 6,22 -> 6,5 (1,452 = 12 x 121 tickets) and
  // 5,22 -> 4,4 (1,573 = 13 x 121) in the reference are multiples of 11 x 11.
  for (int fixed = 0; fixed <= 2; ++fixed) {
    for (int b = (v - fixed) / 2; b <= (v - fixed + 1) / 2; ++b) {
      const int a = v - fixed - b;
      if (a < 3 || (b != a && b != a + 1)) continue;
      Permutation first = identity(v), second = identity(v);
      for (int x = 0; x < a; ++x)
        first[static_cast<std::size_t>(x)] = (x + 1) % a;
      for (int x = 0; x < b; ++x)
        second[static_cast<std::size_t>(a + x)] = a + (x + 1) % b;
      groups.push_back({"Z" + std::to_string(a) + " x Z" + std::to_string(b) +
                            " on separate cycles" + fixedSuffix(fixed),
                        v,
                        {first, second}});
      if (a != b || !isPrime(a) || a < 5) continue;
      const int root = primitiveRoot(a);
      for (int e = 2; e < a; ++e) {
        if ((a - 1) % e != 0) continue;
        const int c = power(root, (a - 1) / e, a);
        Permutation scaleFirst = identity(v), scaleSecond = identity(v);
        for (int x = 0; x < a; ++x) {
          scaleFirst[static_cast<std::size_t>(x)] = x * c % a;
          scaleSecond[static_cast<std::size_t>(a + x)] = a + x * c % a;
        }
        groups.push_back({"AGL(1," + std::to_string(a) + ") x AGL(1," + std::to_string(a) +
                              ") on separate copies, order " + std::to_string(a * a * e * e) +
                              fixedSuffix(fixed),
                          v,
                          {first, second, scaleFirst, scaleSecond}});
      }
    }
  }
  // Z_n x Z_r: r cycles of length n turned together, and the cycles permuted cyclically.
  for (int r = 2; r <= 5; ++r) {
    for (int fixed = 0; fixed <= 2; ++fixed) {
      if ((v - fixed) % r != 0 || (v - fixed) / r < 3) continue;
      const int n = (v - fixed) / r;
      groups.push_back({"Z" + std::to_string(n) + " x Z" + std::to_string(r) + fixedSuffix(fixed),
                        v,
                        {parallelShift(v, n, r), turnCopies(v, n, r)}});
    }
  }
  // SL(2,p) acting linearly on GF(p)^2, the vector (x, y) at position px + y; it fixes the zero
  // vector and moves the other p^2 - 1 transitively.
  for (int fixed = 0; fixed <= 1; ++fixed) {
    const int q = v - fixed;
    int p = 2;
    while (p * p < q)
      ++p;
    if (p * p != q || !isPrime(p)) continue;
    Permutation shearX = identity(v);
    Permutation shearY = identity(v);
    for (int x = 0; x < p; ++x) {
      for (int y = 0; y < p; ++y) {
        shearX[static_cast<std::size_t>(p * x + y)] = p * ((x + y) % p) + y;
        shearY[static_cast<std::size_t>(p * x + y)] = p * x + (x + y) % p;
      }
    }
    groups.push_back({"SL(2," + std::to_string(p) + ") on GF(" + std::to_string(p) + ")^2 order " +
                          std::to_string(p * (p * p - 1)) + fixedSuffix(fixed),
                      v,
                      {shearX, shearY}});
  }
  // SL(2,p) on the classes of nonzero vectors of GF(p)^2 under the scalars of order s
  // ((p^2 - 1) / s points; s = p - 1 is the projective line, below).
  for (int p = 3; 2 * (p + 1) <= v; ++p) {  // at least 2(p + 1) points when s < p - 1
    if (!isPrime(p)) continue;
    const int root = primitiveRoot(p);
    for (int s = 2; s < p - 1; ++s) {
      if ((p - 1) % s != 0) continue;
      const int n = (p * p - 1) / s;
      if (n > v || v - n > 2) continue;
      const int scalar = power(root, (p - 1) / s, p);  // generates the scalars of order s
      // Class of (x, y): the least code px + y over its multiples by the scalars of order s.
      auto classCode = [&](int x, int y) {
        int best = p * p;
        for (int i = 0, l = 1; i < s; ++i, l = l * scalar % p)
          best = std::min(best, p * (l * x % p) + l * y % p);
        return best;
      };
      std::vector<int> indexOf(static_cast<std::size_t>(p * p), -1);
      std::vector<int> codes;
      for (int code = 1; code < p * p; ++code) {
        if (classCode(code / p, code % p) == code) {
          indexOf[static_cast<std::size_t>(code)] = static_cast<int>(codes.size());
          codes.push_back(code);
        }
      }
      Permutation shearX = identity(v);
      Permutation shearY = identity(v);
      for (int i = 0; i < n; ++i) {
        const int x = codes[static_cast<std::size_t>(i)] / p;
        const int y = codes[static_cast<std::size_t>(i)] % p;
        shearX[static_cast<std::size_t>(i)] =
            indexOf[static_cast<std::size_t>(classCode((x + y) % p, y))];
        shearY[static_cast<std::size_t>(i)] =
            indexOf[static_cast<std::size_t>(classCode(x, (x + y) % p))];
      }
      groups.push_back({"SL(2," + std::to_string(p) + ") on " + std::to_string(n) +
                            " vector classes" + fixedSuffix(v - n),
                        v,
                        {shearX, shearY}});
    }
  }
  for (int fixed = 0; fixed <= 1; ++fixed) {
    if (v - fixed != 24) continue;
    groups.push_back({"AGL(2,3) on points, lines and parallel-class pairings" + fixedSuffix(fixed),
                      v, affinePlaneOrder3Generators(v)});
  }
  for (const auto& f : foundSubgroups()) {
    const int points = 24 - static_cast<int>(f.dropped.size());
    for (int fixed = 0; fixed <= 1; ++fixed) {
      if (v - fixed != points) continue;
      groups.push_back({f.name + fixedSuffix(fixed), v, foundSubgroupGenerators(f, f.dropped, v)});
    }
  }
  for (auto& r : foundSubgroupRestrictions(v)) {
    PermutationGroup g{"", v, std::move(r.generators)};
    std::string orbits;
    for (int size : r.orbitSizes)
      orbits += (orbits.empty() ? "" : ", ") + std::to_string(size);
    const std::string name = "M24 subgroup of order " +
                             std::to_string(groupElements(g, 1 << 16).size()) + " on orbits " +
                             orbits + fixedSuffix(r.fixed);
    // Two orbits of one size give two restrictions of the same shape; a number tells them apart.
    g.name = name;
    for (int n = 2; std::any_of(groups.begin(), groups.end(),
                                [&](const PermutationGroup& e) { return e.name == g.name; });
         ++n) {
      g.name = name + " (choice " + std::to_string(n) + ")";
    }
    groups.push_back(std::move(g));
  }
  // PSL(2,p) on r copies of the projective line, acting alike on each, the copies also turned
  // cyclically (Z_r); copy c holds positions c(p + 1) .. c(p + 1) + p, infinity last.
  for (int copies = 1; copies <= 4; ++copies) {
    for (int fixed = 0; fixed <= 1; ++fixed) {
      if ((v - fixed) % copies != 0) continue;
      const int p = (v - fixed) / copies - 1;
      if (!isPrime(p) || p < 5) continue;
      // On one copy: x -> x + 1, x -> ax for a square a, x -> -1/x; infinity at p.
      Permutation invert = identity(p + 1);
      invert[0] = p;
      invert[static_cast<std::size_t>(p)] = 0;
      for (int x = 1; x < p; ++x)
        invert[static_cast<std::size_t>(x)] = static_cast<int>((p - power(x, p - 2, p)) % p);
      std::vector<Permutation> generators;
      for (const auto& g :
           {parallelShift(p + 1, p, 1), multiply(p + 1, p, power(primitiveRoot(p), 2, p)), invert})
        generators.push_back(onCopies(g, p + 1, copies, v));
      if (copies > 1) generators.push_back(turnCopies(v, p + 1, copies));
      groups.push_back({std::string("PSL(2,") + std::to_string(p) + ")" +
                            (copies > 1 ? " x Z" + std::to_string(copies) : "") +
                            fixedSuffix(fixed),
                        v, std::move(generators)});
    }
  }
  std::erase_if(groups, [&](const PermutationGroup& g) {
    return g.name.find(namePart) == std::string::npos;
  });
  return groups;
}

std::optional<OrbitWheel> orbitWheel(int v, int k, int m, int t, const PermutationGroup& group,
                                     double seconds, std::uint64_t seed,
                                     const std::vector<Block>& fixed, Mask pinned) {
  if (kBinom.c[v][m] > (1u << 22) || kBinom.c[v][k] > (1u << 22)) return std::nullopt;
  const SubsetOrbits tickets = subsetOrbits(v, k, group.generators);
  const SubsetOrbits targets = subsetOrbits(v, m, group.generators);
  // An orbit of m-subsets needs cover unless the fixed tickets cover every member of it.
  std::vector<std::int32_t> uncoveredMembers(targets.size.begin(), targets.size.end());
  if (!fixed.empty()) {
    std::vector<char> covered(kBinom.c[v][m], 0);
    for (const auto& b : fixed) {
      forEachCovered(maskOf(b), v, m, t, [&](Mask s) {
        char& c = covered[rankOf(s)];
        if (!c) --uncoveredMembers[static_cast<std::size_t>(targets.of[rankOf(s)])];
        c = 1;
      });
    }
  }
  std::vector<std::int32_t> row(targets.size.size(), -1);
  SetCoverProblem problem;
  for (std::size_t e = 0; e < row.size(); ++e) {
    if (uncoveredMembers[e] > 0) row[e] = problem.rows++;
  }
  std::vector<std::size_t> columnOrbit;
  for (std::size_t i = 0; i < tickets.representative.size(); ++i) {
    if ((tickets.representative[i] & pinned) != pinned) continue;
    std::vector<int> rows;
    forEachCovered(tickets.representative[i], v, m, t, [&](Mask s) {
      const auto r = row[static_cast<std::size_t>(targets.of[rankOf(s)])];
      if (r >= 0) rows.push_back(r);
    });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) continue;
    problem.columns.push_back(std::move(rows));
    problem.weights.push_back(tickets.size[i]);
    columnOrbit.push_back(i);
  }
  OrbitWheel wheel{{}, group.name};
  if (problem.rows == 0) return wheel;
  // CBC (which may use twice its time) on the small problems, local search on every problem.
  std::vector<int> chosen;
  auto weight = [&](const std::vector<int>& cols) {
    double w = 0;
    for (int c : cols)
      w += problem.weights[static_cast<std::size_t>(c)];
    return w;
  };
  // Two local searches share the time: the exchange search is far lighter on orbits of one size;
  // the row-weighting one stays for the mixed orbit sizes its wheels came from.
  auto keepLighter = [&](const std::vector<int>& searched) {
    if (!searched.empty() && (chosen.empty() || weight(searched) < weight(chosen)))
      chosen = searched;
  };
  if (problem.columns.size() <= kLargestForSolver) {
    chosen = solveSetCover(problem, seconds / 3, seed);
    keepLighter(localSearchSetCover(problem, seconds / 6, seed));
    keepLighter(exchangeSearchSetCover(problem, seconds / 6, seed));
  } else {
    // The local searches settle early and their results vary much from seed to seed, so short
    // restarts reach further than one long run.
    const int rounds = std::clamp(static_cast<int>(seconds / 8), 2, 16);
    for (int i = 0; i < rounds; ++i) {
      keepLighter(i % 2 == 0 ? exchangeSearchSetCover(problem, seconds / rounds, seed + i)
                             : localSearchSetCover(problem, seconds / rounds, seed + i));
    }
  }
  if (chosen.empty()) return std::nullopt;
  for (int c : chosen) {
    const Mask representative = tickets.representative[columnOrbit[static_cast<std::size_t>(c)]];
    for (Mask x : expandOrbit(representative, group.generators)) {
      wheel.tickets.push_back(blockOf(x));
    }
  }
  std::sort(wheel.tickets.begin(), wheel.tickets.end());
  return wheel;
}

}  // namespace wheels
