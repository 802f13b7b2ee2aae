// Printing a finished package: text (one ticket a line in lotto_data form, then the count and
// cost), JSON, or CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw.h"
#include "core/game.h"

namespace lotto::cli {

enum class Format { kText, kJson, kCsv };

// "text", "json" or "csv"; nothing otherwise.
std::optional<Format> parseFormat(std::string_view text);

struct PackageResult {
  const GameInfo* game = nullptr;
  bool isSystem = false;
  std::vector<Draw> draws;  // sorted ascending within each ticket
  std::uint64_t expandedCount = 0;
  std::uint64_t totalCost = 0;  // NT$
};

// text: each ticket as stringifyDraws gives it, then "<count> tickets, NT$<cost>";
// json: {"game","isSystem","draws":[{"numbers":[..],"zone2Numbers":[..]}],"expandedCount",
// "totalCost"} on one line (no zone2Numbers member where a ticket has none);
// csv: a header "numbers,zone2Numbers", then a row per ticket with space-separated numbers.
std::string render(const PackageResult& result, Format format);

}  // namespace lotto::cli
