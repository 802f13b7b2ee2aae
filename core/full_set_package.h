// The three full-set packages of the home page (小全餐, 大全餐, 連碰全餐): every number of the game
// spread over as few tickets as possible.
#pragma once

#include <optional>
#include <vector>

#include "core/draw.h"
#include "core/game.h"
#include "core/random.h"
#include "core/result.h"

namespace lotto {

struct FullSetRequest {
  const GameInfo* game = nullptr;  // "649", "638" or "539"
  // Numbers per ticket: selectCount for 小全餐 and 大全餐, selectCount + 1..3 for 連碰全餐.
  int ticketSize = 0;
  bool genFullZone2 = false;  // 大全餐: every ticket carries all eight second-zone numbers ("638")
  // Second-zone choice for "638" without genFullZone2: a number 1..8 for every ticket, or nothing
  // for 隨機 (the eight tickets then carry eight different numbers).
  std::optional<int> zone2Choice;
};

// Shuffles 1..numbersCount, cuts it into groups of ticketSize, fills the short last group with
// random numbers not already in it (so every number is on some ticket), and makes each group a
// ticket. "638" without genFullZone2 is topped up to eight tickets with random tickets and gets
// one second-zone number per ticket (the fixed choice, or a shuffled 1..8 by position); with
// genFullZone2 every ticket carries 1..8. Numbers inside a ticket stay in shuffled order.
// Ticket counts: "649" 9 (s=6), 7/7/6 (s=7/8/9); "638" 8, or 7 with genFullZone2; "539" 8
// (s=5), 7/6/5 (s=6/7/8).
// Errors: kNotOffered for the 樂合彩 games; kWrongTicketSize for a size outside
// selectCount..selectCount+3; kBadOption for genFullZone2 or a second-zone choice on a game other
// than "638", both together, or a choice outside 1..8.
Result<std::vector<Draw>> generatePackageAllDraws(Rng& rng, const FullSetRequest& request);

// Whether the result view counts the set as system tickets: ticket size above selectCount, or all
// eight second-zone numbers on every ticket.
bool fullSetIsSystem(const FullSetRequest& request);

}  // namespace lotto
