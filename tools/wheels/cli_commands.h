// The subcommands of the `wheels` tool, separated from main() so tests can run them.
//   verify FILE [--partial] [--backup-of MAIN]
//       Checks the file (shape, keys, sizes, ranges, repeats, covering). One line per failing
//       wheel, then a summary line with the ticket total. --partial checks only the wheels
//       present; --backup-of checks the backup inventory and that each wheel equals MAIN's.
//   generate --k K --v V --m M --t T [--seconds S] [--target B] [--seed N]
//       Searches one wheel; prints a "#" header (parameters, seed, size, bound) and the wheel.
//   improve FILE [--seconds S] [--seed N] [--only K,V[:M,T]]... [--methods FILE]
//           [--above-reference] [--orbit-share F] [--start-margin F] [--groups NAME-PART]
//           [--anneal HOT,COLD] [--cycle STEPS] [--from-greedy] [--checkpoint S]
//       Rebuilds each wheel (creating missing ones) and replaces it only by a smaller verified
//       one, rewriting FILE after every replacement. Each wheel gets S seconds times
//       sqrt(reference count / 100), clamped to 0.2..8 times S. Wheels are visited by (k, v, m, t),
//       large pools last, so constructions from smaller wheels see improved ones.
//       --above-reference visits only wheels larger than the reference count; --orbit-share is
//       the part of each wheel's time spent on group-invariant wheels (default 0.5);
//       --start-margin: the local search runs from every start (current wheel, construction,
//       orbit wheel) at most this fraction above the smallest (default 0.1); --groups: only the
//       groups whose name holds the text; --anneal: the annealer's temperatures (default
//       0.3,0.05); --cycle: the moves of one cooling cycle (default 1000000); --from-greedy: also
//       search from a greedy wheel, whatever its size;
//       --checkpoint: a smaller wheel a search reaches is verified and written at most every S
//       seconds (default 60; a "so far" line each time), so a stopped run keeps it. Afterwards
//       the constructions from other wheels of the table (deletion of a position, pool splits,
//       extensions, derived wheels) are redone with the wheels then in it, for every wheel,
//       visited or not, and replace it when smaller, until nothing changes.
//   report FILE [--methods FILE]
//       Markdown table: ours, reference, lower bound, method.
//   backup MAIN OUT
//       Writes the backup file: the backup inventory's wheels taken from MAIN.
// Returns the exit status: 0 success, 1 verification failure or no wheel found, 2 usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wheels {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace wheels
