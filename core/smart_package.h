// The smart package (聰明包牌): a precomputed covering wheel laid over the user's picks.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/draw.h"
#include "core/game.h"
#include "core/random.h"
#include "core/result.h"
#include "core/ticket_sink.h"

namespace lotto {

// A wheel as stored in the wheel table: tickets of k positions into the pool 1..poolSize (the v of
// its key "k,v"), held flat (ticket i is positions[i*k .. i*k+k-1]).
struct WheelView {
  std::span<const int> positions;
  int k = 0;
  int poolSize = 0;
};

// A guarantee offered on the smart page: if `hit` drawn numbers are among the picks, some ticket
// matches at least `guarantee` of them (中 hit 保 guarantee).
struct SmartGuarantee {
  int hit;
  int guarantee;
  bool operator==(const SmartGuarantee&) const = default;
};

// The guarantees offered for a game, in button order: "649" (3,3) (4,4) (5,4) (5,5) (6,4) (6,5)
// (7,5) (7,6); "638" the first six of those; "539" (3,3) (4,3) (4,4) (5,3) (5,4); none for the
// 樂合彩 games.
std::vector<SmartGuarantee> smartGuarantees(const GameInfo& game);

// A random pick of `count` numbers for the smart page (隨機選號).
enum class RandomPickVerdict {
  kAccepted,
  kNotPositive,        // count ≤ 0, empty or not a number (選號數量輸入錯誤)
  kAboveNumbersCount,  // count > numbersCount (選號數量不得大於總球號數)
};
struct RandomPick {
  RandomPickVerdict verdict = RandomPickVerdict::kNotPositive;
  std::vector<int> numbers;  // ascending; ⌊count⌋ distinct numbers of the main zone when accepted
};

// Checks the count as typed (a fraction passes the checks, then its integer part is used: 0.5
// picks nothing) and picks the numbers by sampleSome over the game's positions.
RandomPick randomPicks(Rng& rng, const GameInfo& game, double count);

struct SmartRequest {
  const GameInfo* game = nullptr;  // "649", "638" or "539"
  std::vector<int> picks;          // the pool: v distinct main-zone numbers
  // "638": true gives each ticket a random second-zone number (隨機); false gives every ticket
  // `zone2` (自選).
  bool randomZone2 = false;
  std::optional<int> zone2;
};

// Lays the wheel over the picks: P = shuffled picks, W = the wheel's tickets in shuffled order;
// each ticket w of W becomes P[p] for its positions p, sorted ascending. "638" tickets carry one
// second-zone number: sampleOne(1..8) per ticket when randomZone2, else `zone2`.
// Errors: kNotOffered (樂合彩 games), kNumberOutOfRange / kDuplicateNumber (picks or zone2),
// kMissingZone2 ("638" 自選 without a second-zone number), kBadOption (a second-zone number for
// another game), kBadWheel (k other than selectCount, a pool size other than the number of picks
// — a wheel of a smaller pool would leave picks unused and lose its guarantee —, an empty wheel, a
// flat size not a multiple of k, a position outside 1..poolSize, or a position twice in one
// ticket).
Result<std::vector<Draw>> layWheel(Rng& rng, const SmartRequest& request, WheelView wheel);

// The same, handing each ticket to `sink` as it is made; nothing is added on error. Returns the
// ticket count.
Result<std::size_t> layWheel(Rng& rng, const SmartRequest& request, WheelView wheel,
                             TicketSink& sink);

}  // namespace lotto
