#include "tools/wheels/cli_commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tools/wheels/lower_bound.h"
#include "tools/wheels/orbit_covering.h"
#include "tools/wheels/wheel_builder.h"
#include "tools/wheels/wheel_methods.h"
#include "tools/wheels/wheel_report.h"
#include "tools/wheels/wheel_table.h"
#include "tools/wheels/wheel_verifier.h"

namespace wheels {
namespace {

constexpr int kUsage = 2;
constexpr const char* kDefaultMethods = "docs/wheels-methods.json";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Options of the form --name value, plus positional arguments; flags listed in `flags` take no
// value. Repeated options keep every value.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;
  std::string error;

  std::optional<std::string> get(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
  }
  bool has(const std::string& name) const { return options.count(name) != 0; }
};

Arguments parseArguments(const std::vector<std::string>& args, std::size_t from,
                         const std::vector<std::string>& flags) {
  Arguments a;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      a.positional.push_back(arg);
      continue;
    }
    const std::string name = arg.substr(2);
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      a.options[name];
      continue;
    }
    if (i + 1 >= args.size()) {
      a.error = "option " + arg + " needs a value";
      return a;
    }
    a.options[name].push_back(args[++i]);
  }
  return a;
}

bool parseNumber(const std::string& text, long long& value) {
  try {
    std::size_t used = 0;
    value = std::stoll(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

bool parseSeconds(const std::string& text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value > 0;
  } catch (const std::exception&) {
    return false;
  }
}

bool parseFraction(const std::string& text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

// "HOT,COLD": annealing temperatures, 0 < COLD <= HOT.
bool parseTemperatures(const std::string& text, double& hot, double& cold) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  return parseSeconds(text.substr(0, comma), hot) && parseSeconds(text.substr(comma + 1), cold) &&
         cold <= hot && std::isfinite(hot);
}

std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int verifyCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) {
    err << "usage: wheels verify FILE [--partial] [--backup-of MAIN]\n";
    return kUsage;
  }
  const auto start = Clock::now();
  const auto text = readText(a.positional[0]);
  if (!text) {
    out << a.positional[0] << ": cannot be read\n";
    return 1;
  }
  const bool backup = a.has("backup-of");
  const std::vector<InventoryEntry> expected =
      backup ? backupInventory()
             : std::vector<InventoryEntry>(inventory().begin(), inventory().end());
  VerificationReport report = verifyWheelTableText(*text, expected, !a.has("partial"));
  if (backup) {
    const auto mainText = readText(*a.get("backup-of"));
    const auto mainTable = mainText ? parseWheelTable(*mainText)
                                    : lotto::Result<WheelTable>(lotto::Error{
                                          lotto::ErrorCode::kInvalidArgument, "cannot read"});
    const auto ours = parseWheelTable(*text);
    if (!mainTable || !ours) {
      report.failures.push_back({"file", "backup or main table cannot be parsed for comparison"});
    } else {
      for (const auto& [cell, wheel] : *ours) {
        const auto it = mainTable->find(cell);
        if (it == mainTable->end() || it->second != wheel) {
          report.failures.push_back({cell.label(), "differs from the main table's wheel"});
        }
      }
    }
  }
  for (const auto& f : report.failures)
    out << f.where << ": " << f.message << '\n';
  out << (report.ok() ? "ok: " : "FAILED: ") << report.outerKeys << " pool sizes, " << report.wheels
      << " wheels, " << report.tickets << " tickets, " << report.failures.size() << " failures, "
      << std::to_string(secondsSince(start)).substr(0, 5) << " s\n";
  return report.ok() ? 0 : 1;
}

int generateCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
  long long k = 0, v = 0, m = 0, t = 0, target = 0, seed = 1;
  double seconds = 10;
  const bool ok = a.get("k") && parseNumber(*a.get("k"), k) && a.get("v") &&
                  parseNumber(*a.get("v"), v) && a.get("m") && parseNumber(*a.get("m"), m) &&
                  a.get("t") && parseNumber(*a.get("t"), t) &&
                  (!a.get("seconds") || parseSeconds(*a.get("seconds"), seconds)) &&
                  (!a.get("target") || parseNumber(*a.get("target"), target)) &&
                  (!a.get("seed") || parseNumber(*a.get("seed"), seed));
  if (!ok || a.positional.size() != 0 || t < 1 || t > std::min(k, m) || m > v || k > v || v > 64 ||
      m > 8) {
    err << "usage: wheels generate --k K --v V --m M --t T [--seconds S] [--target B] [--seed N]"
           "\n  with 1 <= t <= min(k, m), m <= 8, k, m <= v <= 64\n";
    return kUsage;
  }
  const Cell cell{static_cast<int>(k), static_cast<int>(v), static_cast<int>(m),
                  static_cast<int>(t)};
  const auto start = Clock::now();
  const auto built =
      buildWheel(cell, {}, {seconds, static_cast<std::uint64_t>(seed), target, "", 0.5, ""});
  if (!built) {
    err << "no covering found within " << seconds << " s\n";
    return 1;
  }
  const LowerBound bound = lowerBound(cell);
  const auto reference = findInventory(cell);
  out << "# wheels generate --k " << k << " --v " << v << " --m " << m << " --t " << t
      << " --seconds " << seconds << " --seed " << seed << '\n'
      << "# " << built->wheel.size() << " tickets; lower bound " << bound.tickets << " ("
      << bound.kind << ")";
  if (reference) out << "; reference " << reference->referenceCount;
  out << "; method: " << built->method << "; " << secondsSince(start) << " s\n"
      << wheelText(built->wheel) << '\n';
  return 0;
}

// Group-invariant wheels of one cell, one line per candidate group.
int orbitsCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
  long long k = 0, v = 0, m = 0, t = 0, seed = 1;
  double seconds = 10;
  const bool ok = a.get("k") && parseNumber(*a.get("k"), k) && a.get("v") &&
                  parseNumber(*a.get("v"), v) && a.get("m") && parseNumber(*a.get("m"), m) &&
                  a.get("t") && parseNumber(*a.get("t"), t) &&
                  (!a.get("seconds") || parseSeconds(*a.get("seconds"), seconds)) &&
                  (!a.get("seed") || parseNumber(*a.get("seed"), seed));
  if (!ok || t < 1 || t > std::min(k, m) || m > v || k > v || v > 64 || m > 8 || v < 4) {
    err << "usage: wheels orbits --k K --v V --m M --t T [--seconds S per group] [--seed N] "
           "[--groups NAME-PART]\n";
    return kUsage;
  }
  for (const auto& group : candidateGroups(static_cast<int>(v), a.get("groups").value_or(""))) {
    const auto start = Clock::now();
    const auto wheel =
        orbitWheel(static_cast<int>(v), static_cast<int>(k), static_cast<int>(m),
                   static_cast<int>(t), group, seconds, static_cast<std::uint64_t>(seed));
    out << group.name << ": " << (wheel ? std::to_string(wheel->tickets.size()) : "none")
        << " tickets, " << std::to_string(secondsSince(start)).substr(0, 6) << " s" << std::endl;
  }
  return 0;
}

// A wheel is replaced only when the independent verifier accepts the new one.
bool verifiedWheel(const Cell& cell, const Wheel& wheel) {
  WheelTable single{{cell, wheel}};
  const InventoryEntry entry{cell, 0};
  return verifyWheelTableText(wheelTableText(single), std::span(&entry, 1), true).ok();
}

bool selected(const Cell& cell, const std::vector<std::string>& only) {
  if (only.empty()) return true;
  for (const auto& o : only) {
    if (o == cell.outerKey() || o == cell.outerKey() + ":" + cell.innerKey()) return true;
  }
  return false;
}

// Replaces the table's wheel for `cell` by `wheel` when the verifier accepts it, then writes the
// table and the methods file. Returns "replaced", "REJECTED by the verifier" or an empty text when
// the file cannot be written (reported on `err`).
std::string replaceWheel(const std::string& path, const std::string& methodsPath, WheelTable& table,
                         WheelMethods& methods, const Cell& cell, const BuiltWheel& built,
                         std::ostream& err) {
  if (!verifiedWheel(cell, built.wheel)) return "REJECTED by the verifier";
  table[cell] = built.wheel;
  methods[cell] = built.method;
  if (auto written = writeWheelTable(path, table); !written) {
    err << written.error().message << '\n';
    return "";
  }
  writeWheelMethods(methodsPath, methods);
  return "replaced";
}

int improveCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
  double seconds = 10, orbitShare = 0.5, startMargin = 0.1, checkpoint = 60;
  double hot = BuildOptions{}.annealHot, cold = BuildOptions{}.annealCold;
  long long seed = 1, cycle = BuildOptions{}.annealCycle;
  if (a.positional.size() != 1 || (a.get("seconds") && !parseSeconds(*a.get("seconds"), seconds)) ||
      (a.get("cycle") && (!parseNumber(*a.get("cycle"), cycle) || cycle < 1)) ||
      (a.get("seed") && !parseNumber(*a.get("seed"), seed)) ||
      (a.get("orbit-share") &&
       (!parseFraction(*a.get("orbit-share"), orbitShare) || orbitShare >= 1)) ||
      (a.get("start-margin") && !parseFraction(*a.get("start-margin"), startMargin)) ||
      (a.get("checkpoint") && !parseFraction(*a.get("checkpoint"), checkpoint)) ||
      (a.get("anneal") && !parseTemperatures(*a.get("anneal"), hot, cold))) {
    err << "usage: wheels improve FILE [--seconds S] [--seed N] [--only K,V[:M,T]]... "
           "[--methods FILE] [--orbit-share F] [--start-margin F] [--groups NAME-PART] "
           "[--anneal HOT,COLD] [--cycle STEPS] [--from-greedy] [--checkpoint S]\n";
    return kUsage;
  }
  const std::string path = a.positional[0];
  const std::string methodsPath = a.get("methods").value_or(kDefaultMethods);
  WheelTable table;
  if (std::ifstream(path).good()) {
    auto read = readWheelTable(path);
    if (!read) {
      err << path << ": " << read.error().message << '\n';
      return 1;
    }
    table = std::move(read).value();
  }
  WheelMethods methods = readWheelMethods(methodsPath);
  const auto only = a.options.count("only") ? a.options.at("only") : std::vector<std::string>{};
  const auto start = Clock::now();
  int improved = 0;
  // Splits of the large pools reuse smaller wheels, so those come last.
  std::vector<InventoryEntry> order(inventory().begin(), inventory().end());
  std::stable_partition(order.begin(), order.end(),
                        [](const InventoryEntry& e) { return e.cell.v <= 25; });
  const bool aboveOnly = a.has("above-reference");
  for (const auto& entry : order) {
    const Cell& cell = entry.cell;
    if (!selected(cell, only)) continue;
    if (aboveOnly && table.count(cell) &&
        static_cast<long long>(table.at(cell).size()) <= entry.referenceCount) {
      continue;
    }
    const auto cellStart = Clock::now();
    const auto current = table.find(cell);
    const std::size_t before = current == table.end() ? 0 : current->second.size();
    const auto method = methods.find(cell);
    // Larger wheels get more time: `seconds` for a wheel of 100 reference tickets.
    const double scale =
        std::clamp(std::sqrt(static_cast<double>(entry.referenceCount) / 100.0), 0.2, 8.0);
    BuildOptions options{seconds * scale,
                         static_cast<std::uint64_t>(seed),
                         0,
                         method == methods.end() ? "" : method->second,
                         orbitShare,
                         a.get("groups").value_or(""),
                         startMargin,
                         a.has("from-greedy"),
                         hot,
                         cold,
                         cycle};
    // Smaller wheels reached on the way are written as they come (verified like any other), so
    // that a long run stopped early keeps them.
    bool replaced = false, unwritten = false;
    options.progressSeconds = checkpoint;
    options.onProgress = [&](const BuiltWheel& reached) {
      const auto held = table.find(cell);
      if (unwritten || (held != table.end() && reached.wheel.size() >= held->second.size())) return;
      const std::string outcome =
          replaceWheel(path, methodsPath, table, methods, cell, reached, err);
      unwritten = outcome.empty();
      replaced = replaced || outcome == "replaced";
      out << cell.label() << ": " << before << " -> " << reached.wheel.size() << " so far ("
          << (unwritten ? "not written" : outcome) << ", "
          << std::to_string(secondsSince(cellStart)).substr(0, 6) << " s)" << std::endl;
    };
    const auto built = buildWheel(cell, table, options);
    if (unwritten) return 1;
    const auto held = table.find(cell);
    std::string outcome = replaced ? "replaced" : "kept";
    if (built && (held == table.end() || built->wheel.size() < held->second.size())) {
      const std::string last = replaceWheel(path, methodsPath, table, methods, cell, *built, err);
      if (last.empty()) return 1;
      if (!replaced) outcome = last;
      replaced = replaced || last == "replaced";
    }
    if (replaced) ++improved;
    const std::size_t after = table.count(cell) ? table.at(cell).size() : 0;
    out << cell.label() << ": " << before << " -> " << after << " (reference "
        << entry.referenceCount << ", " << outcome << ", "
        << std::to_string(secondsSince(cellStart)).substr(0, 6) << " s)" << std::endl;
  }
  // Constructions from other wheels of the table (no search) are redone with the wheels now in
  // it, whichever wheels were visited, so an improvement always reaches the wheels made from it:
  // deletions from the largest pools down (a deletion can feed the next), then splits,
  // extensions and derived wheels from the smallest up (each can be a part of another), until
  // nothing changes.
  std::vector<InventoryEntry> downward(inventory().begin(), inventory().end());
  std::stable_sort(
      downward.begin(), downward.end(),
      [](const InventoryEntry& x, const InventoryEntry& y) { return x.cell.v > y.cell.v; });
  for (bool changed = true; changed;) {
    changed = false;
    auto rebuild = [&](const InventoryEntry& entry, const std::optional<BuiltWheel>& built,
                       const char* what) {
      const auto current = table.find(entry.cell);
      const auto given = givenWheels();
      const bool isGiven = std::any_of(given.begin(), given.end(),
                                       [&](const GivenWheel& g) { return g.cell == entry.cell; });
      if (isGiven || current == table.end() || !built ||
          built->wheel.size() >= current->second.size()) {
        return true;
      }
      const std::size_t before = current->second.size();
      const std::string outcome =
          replaceWheel(path, methodsPath, table, methods, entry.cell, *built, err);
      if (outcome.empty()) return false;
      if (outcome == "replaced") {
        ++improved;
        changed = true;
      }
      out << entry.cell.label() << ": " << before << " -> " << table.at(entry.cell).size()
          << " (reference " << entry.referenceCount << ", " << what << " rebuilt: " << outcome
          << ")" << std::endl;
      return true;
    };
    for (const auto& entry : downward) {
      if (!rebuild(entry, deletionWheelFromTable(entry.cell, table), "deletion")) return 1;
    }
    for (const auto& entry : inventory()) {
      if (!rebuild(entry, splitWheelFromTable(entry.cell, table), "split") ||
          !rebuild(entry, extensionWheelFromTable(entry.cell, table), "extension") ||
          !rebuild(entry, derivedWheelFromTable(entry.cell, table), "derived")) {
        return 1;
      }
    }
  }
  const ReportSummary s = summarize(table);
  out << "improve: " << improved << " wheels replaced; total " << s.total << " tickets (reference "
      << s.referenceTotal << "); " << s.above << " above, " << s.at << " at, " << s.below
      << " below; seed " << seed << "; " << secondsSince(start) << " s\n";
  return 0;
}

int reportCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) {
    err << "usage: wheels report FILE [--methods FILE]\n";
    return kUsage;
  }
  auto table = readWheelTable(a.positional[0]);
  if (!table) {
    err << a.positional[0] << ": " << table.error().message << '\n';
    return 1;
  }
  out << reportMarkdown(*table, readWheelMethods(a.get("methods").value_or(kDefaultMethods)));
  return 0;
}

int backupCommand(const Arguments& a, std::ostream& err) {
  if (a.positional.size() != 2) {
    err << "usage: wheels backup MAIN OUT\n";
    return kUsage;
  }
  auto table = readWheelTable(a.positional[0]);
  if (!table) {
    err << a.positional[0] << ": " << table.error().message << '\n';
    return 1;
  }
  WheelTable backup;
  for (const auto& e : backupInventory()) {
    const auto it = table->find(e.cell);
    if (it == table->end()) {
      err << e.cell.label() << ": missing from " << a.positional[0] << '\n';
      return 1;
    }
    backup[e.cell] = it->second;
  }
  if (auto written = writeWheelTable(a.positional[1], backup); !written) {
    err << written.error().message << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "help" : args[0];
  const Arguments a = parseArguments(args, 1, {"partial", "above-reference", "from-greedy"});
  if (!a.error.empty()) {
    err << a.error << '\n';
    return kUsage;
  }
  if (command == "verify") return verifyCommand(a, out, err);
  if (command == "generate") return generateCommand(a, out, err);
  if (command == "improve") return improveCommand(a, out, err);
  if (command == "orbits") return orbitsCommand(a, out, err);
  if (command == "report") return reportCommand(a, out, err);
  if (command == "backup") return backupCommand(a, err);
  err << "usage: wheels verify|generate|improve|report|backup ... (see "
         "tools/wheels/cli_commands.h)\n";
  return command == "help" ? 0 : kUsage;
}

}  // namespace wheels
