#include "core/ticket_sink.h"

namespace lotto {

void DrawCollector::add(std::span<const int> numbers, std::optional<std::span<const int>> zone2) {
  Draw d{std::vector<int>(numbers.begin(), numbers.end()), std::nullopt};
  if (zone2) d.zone2Numbers.emplace(zone2->begin(), zone2->end());
  draws_.push_back(std::move(d));
}

void TicketBufferWriter::add(std::span<const int> numbers,
                             std::optional<std::span<const int>> zone2) {
  buffer_.push_back(static_cast<int>(numbers.size()));
  buffer_.insert(buffer_.end(), numbers.begin(), numbers.end());
  if (zone2) {
    buffer_.push_back(static_cast<int>(zone2->size()));
    buffer_.insert(buffer_.end(), zone2->begin(), zone2->end());
  } else {
    buffer_.push_back(-1);
  }
}

}  // namespace lotto
