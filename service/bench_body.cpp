// qrcode_bench_body: writes an encrypted "/v2/genqrcode" body of random valid tickets to standard
// output, for load measurements (scripts/bench-service). The key comes from the service's
// settings file, so the body decrypts on that service.
//
//   qrcode_bench_body --config FILE --tickets N [--game 649] [--seed 1]
#include <algorithm>
#include <iostream>
#include <numeric>
#include <random>
#include <string>

#include "core/draw.h"
#include "core/game.h"
#include "core/qr_request.h"
#include "core/ticket_text.h"
#include "service/body_cipher.h"
#include "service/service_config.h"

int main(int argc, char** argv) {
  std::string configPath;
  std::string game = "649";
  long tickets = -1;
  unsigned long seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--config")
      configPath = value;
    else if (arg == "--game")
      game = value;
    else if (arg == "--tickets")
      tickets = std::stol(value);
    else if (arg == "--seed")
      seed = std::stoul(value);
  }
  const lotto::GameInfo* info = lotto::findGame(game);
  if (configPath.empty() || tickets < 0 || !info) {
    std::cerr << "usage: qrcode_bench_body --config FILE --tickets N [--game 649|638|539|6492|5392]"
                 " [--seed S]\n";
    return 2;
  }
  lotto::service::ConfigResult config = lotto::service::loadServiceConfig(configPath);
  if (!config) {
    std::cerr << "qrcode_bench_body: " << config.error().message << "\n";
    return 2;
  }

  std::mt19937_64 engine(seed);
  const int size = lotto::hasSubtype(*info) ? 2 : info->selectCount;
  std::vector<int> pool(static_cast<std::size_t>(info->numbersCount));
  std::iota(pool.begin(), pool.end(), 1);
  std::vector<lotto::Draw> draws;
  for (long i = 0; i < tickets; ++i) {
    std::shuffle(pool.begin(), pool.end(), engine);
    lotto::Draw draw{std::vector<int>(pool.begin(), pool.begin() + size), std::nullopt};
    std::sort(draw.numbers.begin(), draw.numbers.end());
    if (lotto::hasZone2(*info)) {
      draw.zone2Numbers = std::vector<int>{static_cast<int>(engine() % 8) + 1};
    }
    draws.push_back(std::move(draw));
  }
  lotto::QrRequest request;
  request.gameType = game;
  if (lotto::hasSubtype(*info)) {
    request.subtype = size;
    request.multiplier = 1;
  }
  request.lottoData = lotto::stringifyDraws(draws);
  const std::string body = lotto::service::BodyCipher(config->key).encrypt(lotto::toJson(request));
  std::cout.write(body.data(), static_cast<std::streamsize>(body.size()));
  return std::cout ? 0 : 1;
}
