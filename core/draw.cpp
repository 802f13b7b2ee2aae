#include "core/draw.h"

#include <algorithm>
#include <bitset>
#include <string>

namespace lotto {
namespace {

// The bound of checkPicks' bit set; no game's zone goes above 49.
constexpr int kMaxPick = 63;

Error ticketError(ErrorCode code, std::size_t position, const std::string& what) {
  return Error{code, "ticket " + std::to_string(position) + ": " + what, position};
}

// Range and repeat check of one zone of a ticket.
Result<bool> checkZone(const std::vector<int>& numbers, int max, const char* zone,
                       std::size_t position) {
  Result<bool> picks = checkPicks({&numbers}, max, zone);
  if (!picks) return ticketError(picks.error().code, position, picks.error().message);
  return true;
}

}  // namespace

Result<bool> checkPicks(std::initializer_list<const std::vector<int>*> lists, int max,
                        std::string_view zone) {
  // Every game's numbers fit one word; this runs once per ticket of a request of tens of thousands.
  std::bitset<kMaxPick + 1> seen;
  if (max > kMaxPick) {
    return Error{ErrorCode::kInvalidArgument, std::string(zone) + " numbers go up to " +
                                                  std::to_string(max) + ", above " +
                                                  std::to_string(kMaxPick)};
  }
  for (const std::vector<int>* list : lists) {
    for (int x : *list) {
      if (x < 1 || x > max) {
        return Error{ErrorCode::kNumberOutOfRange, std::string(zone) + " number " +
                                                       std::to_string(x) + " is outside 1.." +
                                                       std::to_string(max)};
      }
      if (seen.test(static_cast<std::size_t>(x))) {
        return Error{ErrorCode::kDuplicateNumber,
                     std::string(zone) + " number " + std::to_string(x) + " appears twice"};
      }
      seen.set(static_cast<std::size_t>(x));
    }
  }
  return true;
}

Result<bool> checkDraw(const GameInfo& game, int ticketSize, const Draw& draw, DrawKind kind,
                       std::size_t position) {
  Result<bool> main = checkZone(draw.numbers, game.numbersCount, "main", position);
  if (!main) return main;
  const auto count = static_cast<int>(draw.numbers.size());
  if (kind == DrawKind::kOrdinary && count != ticketSize) {
    return ticketError(
        ErrorCode::kWrongTicketSize, position,
        std::to_string(count) + " numbers where a ticket holds " + std::to_string(ticketSize));
  }
  if (kind == DrawKind::kSystem && (count < ticketSize || count > game.systemMaxSelectCount)) {
    return ticketError(ErrorCode::kWrongTicketSize, position,
                       std::to_string(count) + " numbers where a system bet holds " +
                           std::to_string(ticketSize) + ".." +
                           std::to_string(game.systemMaxSelectCount));
  }
  if (!hasZone2(game)) {
    if (draw.zone2Numbers) {
      return ticketError(ErrorCode::kWrongTicketSize, position,
                         "game " + std::string(game.code) + " has no second zone");
    }
    return true;
  }
  if (!draw.zone2Numbers || draw.zone2Numbers->empty()) {
    return ticketError(ErrorCode::kMissingZone2, position, "no second-zone number");
  }
  Result<bool> zone2 = checkZone(*draw.zone2Numbers, ZONE2_NUMBERS_COUNT, "second-zone", position);
  if (!zone2) return zone2;
  if (kind == DrawKind::kOrdinary && draw.zone2Numbers->size() != 1) {
    return ticketError(
        ErrorCode::kWrongTicketSize, position,
        std::to_string(draw.zone2Numbers->size()) + " second-zone numbers where a ticket holds 1");
  }
  return true;
}

Result<bool> checkDraws(const GameInfo& game, int ticketSize, const std::vector<Draw>& draws,
                        DrawKind kind) {
  for (std::size_t i = 0; i < draws.size(); ++i) {
    Result<bool> r = checkDraw(game, ticketSize, draws[i], kind, i + 1);
    if (!r) return r;
  }
  return true;
}

std::vector<TicketView> viewsOf(const std::vector<Draw>& draws) {
  std::vector<TicketView> views;
  views.reserve(draws.size());
  for (const Draw& d : draws) {
    TicketView view{d.numbers, std::nullopt};
    if (d.zone2Numbers) view.zone2Numbers = std::span<const int>(*d.zone2Numbers);
    views.push_back(view);
  }
  return views;
}

void sortDraws(std::vector<Draw>& draws) {
  for (Draw& draw : draws) {
    std::sort(draw.numbers.begin(), draw.numbers.end());
    if (draw.zone2Numbers) std::sort(draw.zone2Numbers->begin(), draw.zone2Numbers->end());
  }
}

}  // namespace lotto
