#include "core/ticket_buffer.h"

#include <algorithm>
#include <string>

namespace lotto {
namespace {

constexpr int kMaxZoneNumbers = 64;

}  // namespace

std::vector<int> encodeTickets(const std::vector<Draw>& draws) {
  std::vector<int> out;
  out.reserve(draws.size() * 9);
  for (const Draw& d : draws) {
    out.push_back(static_cast<int>(d.numbers.size()));
    out.insert(out.end(), d.numbers.begin(), d.numbers.end());
    if (d.zone2Numbers) {
      out.push_back(static_cast<int>(d.zone2Numbers->size()));
      out.insert(out.end(), d.zone2Numbers->begin(), d.zone2Numbers->end());
    } else {
      out.push_back(-1);
    }
  }
  return out;
}

Result<std::vector<TicketView>> viewTickets(std::span<const int> buffer) {
  std::vector<TicketView> views;
  std::size_t i = 0;
  auto bad = [&](const char* what) {
    return Error{ErrorCode::kMalformedText,
                 "ticket buffer, ticket " + std::to_string(views.size() + 1) + ": " + what,
                 views.size() + 1};
  };
  while (i < buffer.size()) {
    const int n = buffer[i++];
    if (n < 0 || n > kMaxZoneNumbers || static_cast<std::size_t>(n) > buffer.size() - i) {
      return bad("bad count of main numbers");
    }
    TicketView view{buffer.subspan(i, static_cast<std::size_t>(n)), std::nullopt};
    i += static_cast<std::size_t>(n);
    if (i >= buffer.size()) return bad("missing second-zone count");
    const int z = buffer[i++];
    if (z < -1 || z > kMaxZoneNumbers ||
        (z > 0 && static_cast<std::size_t>(z) > buffer.size() - i)) {
      return bad("bad count of second-zone numbers");
    }
    if (z >= 0) {
      view.zone2Numbers = buffer.subspan(i, static_cast<std::size_t>(z));
      i += static_cast<std::size_t>(z);
    }
    views.push_back(view);
  }
  return views;
}

Result<std::size_t> sortTicketNumbers(std::span<int> buffer) {
  Result<std::vector<TicketView>> views = viewTickets(buffer);
  if (!views) return views.error();
  // The views are read-only; sort the same stretch of the buffer.
  auto sortZone = [&](std::span<const int> zone) {
    std::span<int> mutableZone =
        buffer.subspan(static_cast<std::size_t>(zone.data() - buffer.data()), zone.size());
    std::sort(mutableZone.begin(), mutableZone.end());
  };
  for (const TicketView& view : *views) {
    sortZone(view.numbers);
    if (view.zone2Numbers) sortZone(*view.zone2Numbers);
  }
  return views->size();
}

Result<std::vector<Draw>> decodeTickets(std::span<const int> buffer) {
  Result<std::vector<TicketView>> views = viewTickets(buffer);
  if (!views) return views.error();
  std::vector<Draw> draws;
  draws.reserve(views->size());
  for (const TicketView& view : *views) {
    Draw d{std::vector<int>(view.numbers.begin(), view.numbers.end()), std::nullopt};
    if (view.zone2Numbers)
      d.zone2Numbers.emplace(view.zone2Numbers->begin(), view.zone2Numbers->end());
    draws.push_back(std::move(d));
  }
  return draws;
}

}  // namespace lotto
