#include "core/ticket_buffer.h"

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

Result<std::vector<Draw>> decodeTickets(std::span<const int> buffer) {
  std::vector<Draw> draws;
  std::size_t i = 0;
  auto bad = [&](const char* what) {
    return Error{ErrorCode::kMalformedText,
                 "ticket buffer, ticket " + std::to_string(draws.size() + 1) + ": " + what,
                 draws.size() + 1};
  };
  while (i < buffer.size()) {
    Draw d;
    const int n = buffer[i++];
    if (n < 0 || n > kMaxZoneNumbers || static_cast<std::size_t>(n) > buffer.size() - i) {
      return bad("bad count of main numbers");
    }
    d.numbers.assign(buffer.begin() + static_cast<std::ptrdiff_t>(i),
                     buffer.begin() + static_cast<std::ptrdiff_t>(i) + n);
    i += static_cast<std::size_t>(n);
    if (i >= buffer.size()) return bad("missing second-zone count");
    const int z = buffer[i++];
    if (z < -1 || z > kMaxZoneNumbers ||
        (z > 0 && static_cast<std::size_t>(z) > buffer.size() - i)) {
      return bad("bad count of second-zone numbers");
    }
    if (z >= 0) {
      d.zone2Numbers = std::vector<int>(buffer.begin() + static_cast<std::ptrdiff_t>(i),
                                        buffer.begin() + static_cast<std::ptrdiff_t>(i) + z);
      i += static_cast<std::size_t>(z);
    }
    draws.push_back(std::move(d));
  }
  return draws;
}

}  // namespace lotto
