// The QR request record: the body of "/v2/genqrcode" before encryption.
#pragma once

#include <string>

namespace lotto {

struct QrRequest {
  std::string version = "3";
  std::string gameType;    // game code
  int multiperiod = 1;     // 1..10
  int futureDraw = 0;      // always 0
  int numberPerDraw = 10;  // tickets per QR code
  int multiplier = -1;     // 1..10 for the 樂合彩 games, -1 when absent
  int subtype = -1;        // 2..4 for the 樂合彩 games, -1 when absent
  std::string lottoData;   // stringifyDraws of the tickets
};

// Compact JSON with the members in this order: version, game_type, multiperiod, future_draw,
// number_per_draw, multiplier, subtype, lotto_data. Texts are escaped as JSON requires.
std::string toJson(const QrRequest& request);

}  // namespace lotto
