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

// A wheel as stored in the wheel table: tickets of k positions into the pool 1..v, held flat
// (ticket i is positions[i*k .. i*k+k-1]).
struct WheelView {
  std::span<const int> positions;
  int k = 0;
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

struct SmartRequest {
  const GameInfo* game = nullptr;  // "649", "638" or "539"
  std::vector<int> picks;          // the pool: v distinct main-zone numbers
  // "638": true gives each ticket a random second-zone number (隨機); false gives every ticket
  // `zone2` (自選).
  bool randomZone2 = false;
  std::optional<int> zone2;
};

// Lays the wheel over the picks: P = shuffled picks, W = the wheel's tickets in shuffled order;
// each ticket w of W becomes P[p] for its positions p, in position order. "638" tickets carry one
// second-zone number: sampleOne(1..8) per ticket when randomZone2, else `zone2`.
// Errors: kNotOffered (樂合彩 games), kNumberOutOfRange / kDuplicateNumber (picks or zone2),
// kMissingZone2 ("638" 自選 without a second-zone number), kBadOption (a second-zone number for
// another game), kBadWheel (k other than selectCount, an empty wheel, a flat size not a multiple
// of k, a position outside 1..picks, or a position twice in one ticket).
Result<std::vector<Draw>> layWheel(Rng& rng, const SmartRequest& request, WheelView wheel);

// The same, handing each ticket to `sink` as it is made; nothing is added on error. Returns the
// ticket count.
Result<std::size_t> layWheel(Rng& rng, const SmartRequest& request, WheelView wheel,
                             TicketSink& sink);

}  // namespace lotto
