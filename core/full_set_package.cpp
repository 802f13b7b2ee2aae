#include "core/full_set_package.h"

#include <string>

#include "core/list_ops.h"

namespace lotto {
namespace {

Result<bool> checkRequest(const FullSetRequest& r) {
  Result<bool> offered = checkFixedSizeGame(r.game, "the full-set package");
  if (!offered) return offered;
  const GameInfo& game = *r.game;
  if (r.ticketSize < game.selectCount || r.ticketSize > game.selectCount + 3) {
    return Error{ErrorCode::kWrongTicketSize, "ticket size " + std::to_string(r.ticketSize) +
                                                  " is not " + std::to_string(game.selectCount) +
                                                  ".." + std::to_string(game.selectCount + 3)};
  }
  if (!hasZone2(game) && (r.genFullZone2 || r.zone2Choice)) {
    return Error{ErrorCode::kBadOption, "game " + std::string(game.code) + " has no second zone"};
  }
  if (r.genFullZone2 && r.zone2Choice) {
    return Error{ErrorCode::kBadOption, "a full second zone takes no second-zone choice"};
  }
  if (r.zone2Choice && (*r.zone2Choice < 1 || *r.zone2Choice > ZONE2_NUMBERS_COUNT)) {
    return Error{ErrorCode::kNumberOutOfRange,
                 "second-zone number " + std::to_string(*r.zone2Choice) + " is outside 1..8"};
  }
  return true;
}

}  // namespace

Result<std::vector<Draw>> generatePackageAllDraws(Rng& rng, const FullSetRequest& request) {
  Result<bool> valid = checkRequest(request);
  if (!valid) return valid.error();
  const GameInfo& game = *request.game;
  const int s = request.ticketSize;
  const std::vector<int> all = rangeInclusive(1, game.numbersCount);

  std::vector<std::vector<int>> groups = chunkList(shuffled(rng, all), s);
  std::vector<int>& last = groups.back();
  if (static_cast<int>(last.size()) < s) {
    const std::vector<int> others = listDifference(all, {&last});
    for (int x : sampleSome(rng, others, s - static_cast<std::int64_t>(last.size()))) {
      last.push_back(x);
    }
  }

  std::vector<Draw> draws;
  draws.reserve(std::max<std::size_t>(groups.size(), ZONE2_NUMBERS_COUNT));
  for (auto& group : groups)
    draws.push_back(Draw{std::move(group), std::nullopt});
  if (!hasZone2(game)) return draws;

  if (request.genFullZone2) {
    for (Draw& draw : draws)
      draw.zone2Numbers = rangeInclusive(1, ZONE2_NUMBERS_COUNT);
    return draws;
  }
  while (draws.size() < ZONE2_NUMBERS_COUNT) {
    draws.push_back(Draw{sampleSome(rng, all, s), std::nullopt});
  }
  const std::vector<int> zone2Order = shuffled(rng, rangeInclusive(1, ZONE2_NUMBERS_COUNT));
  for (std::size_t i = 0; i < draws.size(); ++i) {
    draws[i].zone2Numbers = std::vector<int>{
        request.zone2Choice ? *request.zone2Choice : zone2Order[i % ZONE2_NUMBERS_COUNT]};
  }
  return draws;
}

bool fullSetIsSystem(const FullSetRequest& request) {
  return request.genFullZone2 ||
         (request.game != nullptr && request.ticketSize > request.game->selectCount);
}

}  // namespace lotto
