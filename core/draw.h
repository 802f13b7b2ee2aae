// The ticket record shared by every package method, and its validation against a game.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/result.h"

namespace lotto {

// One ticket, or one system bet standing for every ticket its numbers can form.
struct Draw {
  std::vector<int> numbers;  // main zone, each in 1..numbersCount, distinct, any order
  // Second zone, each in 1..ZONE2_NUMBERS_COUNT; present for "638" only. An ordinary ticket has
  // exactly one, a system bet one to eight.
  std::optional<std::vector<int>> zone2Numbers;

  bool operator==(const Draw&) const = default;
};

// Checks pick lists of one zone: every number in 1..max and none twice, within or across the
// lists. `zone` names the zone in messages ("main", "second-zone"). Errors: kNumberOutOfRange,
// kDuplicateNumber; kInvalidArgument for a `max` above 63 (no game's zone goes that high).
Result<bool> checkPicks(std::initializer_list<const std::vector<int>*> lists, int max,
                        std::string_view zone);

// A ticket seen in place, without owning its numbers: over a Draw, or over a flat ticket buffer
// (ticket_buffer.h). Valid while what it views lives.
struct TicketView {
  std::span<const int> numbers;
  std::optional<std::span<const int>> zone2Numbers;
};

// Views of every draw, in order.
std::vector<TicketView> viewsOf(const std::vector<Draw>& draws);

// Whether a list of draws is ordinary tickets or system bets.
enum class DrawKind { kOrdinary, kSystem };

// Checks one draw against the game: numbers in range and distinct in each zone, the second zone
// present exactly for "638"; an ordinary ticket holds exactly `ticketSize` numbers (and one
// second-zone number), a system bet ticketSize..systemMaxSelectCount numbers (and one to eight
// second-zone numbers). Errors: kNumberOutOfRange, kDuplicateNumber, kWrongTicketSize,
// kMissingZone2, each naming the ticket as `position` (1-based) in its message and Error::ticket.
Result<bool> checkDraw(const GameInfo& game, int ticketSize, const Draw& draw, DrawKind kind,
                       std::size_t position);

// checkDraw over a list; the first failing ticket is reported.
Result<bool> checkDraws(const GameInfo& game, int ticketSize, const std::vector<Draw>& draws,
                        DrawKind kind);

// Sorts numbers and second-zone numbers of every draw ascending, in place.
void sortDraws(std::vector<Draw>& draws);

}  // namespace lotto
