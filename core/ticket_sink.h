// Where generators put their tickets, one at a time: into Draw records for C++ callers, or
// straight into a flat ticket buffer at the WebAssembly boundary, without a record per ticket.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/draw.h"

namespace lotto {

class TicketSink {
 public:
  virtual ~TicketSink() = default;
  // A hint: about this many tickets follow.
  virtual void reserve(std::size_t tickets) = 0;
  // One ticket; zone2 is absent for tickets without a second zone.
  virtual void add(std::span<const int> numbers, std::optional<std::span<const int>> zone2) = 0;
};

// Collects Draw records.
class DrawCollector final : public TicketSink {
 public:
  void reserve(std::size_t tickets) override { draws_.reserve(tickets); }
  void add(std::span<const int> numbers, std::optional<std::span<const int>> zone2) override;
  std::vector<Draw> take() { return std::move(draws_); }

 private:
  std::vector<Draw> draws_;
};

// Writes the flat layout of ticket_buffer.h.
class TicketBufferWriter final : public TicketSink {
 public:
  void reserve(std::size_t tickets) override { buffer_.reserve(tickets * 9); }
  void add(std::span<const int> numbers, std::optional<std::span<const int>> zone2) override;
  const std::vector<int>& buffer() const noexcept { return buffer_; }

 private:
  std::vector<int> buffer_;
};

}  // namespace lotto
