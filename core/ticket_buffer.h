// Ticket lists as one flat array of integers, the form in which they cross the WebAssembly
// boundary (one typed-array copy instead of an object per ticket). Per ticket:
//   count of main numbers, the numbers, count of second-zone numbers (-1 when absent), the numbers.
// So (1 2 3 4 5 6 | 7), (8 9 10 11 12 13) is [6,1,2,3,4,5,6,1,7, 6,8,9,10,11,12,13,-1].
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/draw.h"
#include "core/result.h"

namespace lotto {

std::vector<int> encodeTickets(const std::vector<Draw>& draws);

// Views of the tickets of a buffer, without copying their numbers. Checks the layout as
// decodeTickets does. Valid while the buffer lives.
Result<std::vector<TicketView>> viewTickets(std::span<const int> buffer);

// Sorts every ticket's main and second-zone numbers ascending, in place; yields the ticket count.
// Checks the layout first, as viewTickets does, and changes nothing when it is malformed.
Result<std::size_t> sortTicketNumbers(std::span<int> buffer);

// Inverse of encodeTickets. Checks only the layout (counts non-negative, at most 64 numbers per
// zone, within the buffer), not the numbers: kMalformedText naming the ticket.
Result<std::vector<Draw>> decodeTickets(std::span<const int> buffer);

}  // namespace lotto
