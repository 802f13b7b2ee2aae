// The game catalogue: the five Taiwan lottery games, their number ranges, ticket sizes, system
// limits and prices, and the options (sub-type, multiplier, periods) that travel with a package.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/result.h"

namespace lotto {

struct GameInfo {
  std::string_view code;  // "649", "638", "539", "6492" or "5392"
  std::string_view name;  // display name, such as "大樂透"
  int numbersCount;       // the main zone holds 1..numbersCount
  int selectCount;        // numbers on an ordinary ticket; -1 for the 樂合彩 games (see subtype)
  int systemMaxSelectCount;  // most main-zone numbers a system bet accepts
  int costPerDraw;           // NT$ for one ticket, one period, multiplier 1
};

// The catalogue in display order (the home page lists the games in this order).
inline constexpr std::array<GameInfo, 5> LOTTO_CONSTANTS = {{
    {"649", "大樂透", 49, 6, 16, 50},
    {"638", "威力彩", 38, 6, 16, 100},
    {"539", "今彩539", 39, 5, 16, 50},
    {"6492", "49樂合彩", 49, -1, 10, 25},
    {"5392", "39樂合彩", 39, -1, 10, 25},
}};

// Second-zone numbers of "638" run 1..ZONE2_NUMBERS_COUNT.
inline constexpr int ZONE2_NUMBERS_COUNT = 8;

// Sub-types of the 樂合彩 games: 2, 3 or 4 numbers per ticket (二合, 三合, 四合).
inline constexpr int kMinSubtype = 2;
inline constexpr int kMaxSubtype = 4;
// Multiplier (倍) and periods (期) both run 1..10.
inline constexpr int kMaxMultiplier = 10;
inline constexpr int kMaxMultiperiod = 10;

// The game with this code, or nullptr for any other text.
const GameInfo* findGame(std::string_view code) noexcept;

// The game with this code; kUnknownGame for any other text.
Result<const GameInfo*> lookupGame(std::string_view code);

// True for the two 樂合彩 games ("6492", "5392"), whose ticket size is their sub-type.
bool hasSubtype(const GameInfo& game) noexcept;

// True only for "638", the one game with a second zone.
bool hasZone2(const GameInfo& game) noexcept;

// Numbers on one ordinary ticket: selectCount, or the sub-type for the 樂合彩 games.
// Errors: kBadOption when a 樂合彩 game gets no sub-type or one outside 2..4, or another game gets
// a sub-type at all.
Result<int> ticketSize(const GameInfo& game, std::optional<int> subtype);

// For the methods offered only for the games with a fixed ticket size ("649", "638", "539"):
// full sets, limit amount, rotation and smart wheels. `method` names it in the message.
// Errors: kUnknownGame for no game, kNotOffered for the 樂合彩 games.
Result<bool> checkFixedSizeGame(const GameInfo* game, std::string_view method);

// Checks the options that travel with a ticket list: periods 1..10; multiplier 1..10 and sub-type
// 2..4, both only for the 樂合彩 games (absent means multiplier 1 / no sub-type). Errors:
// kBadOption naming the option.
Result<bool> checkOptions(const GameInfo& game, int multiperiod, std::optional<int> multiplier,
                          std::optional<int> subtype);

}  // namespace lotto
