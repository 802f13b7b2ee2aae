#include "core/qr_request.h"

#include <gtest/gtest.h>

namespace lotto {
namespace {

TEST(QrRequest, CompactJsonInMemberOrder) {
  QrRequest request;
  request.gameType = "6492";
  request.multiperiod = 2;
  request.multiplier = 3;
  request.subtype = 2;
  request.lottoData = "0102,0304";
  EXPECT_EQ(toJson(request),
            R"({"version":"3","game_type":"6492","multiperiod":2,"future_draw":0,)"
            R"("number_per_draw":10,"multiplier":3,"subtype":2,"lotto_data":"0102,0304"})");

  QrRequest defaults;
  defaults.gameType = "649";
  EXPECT_EQ(toJson(defaults),
            R"({"version":"3","game_type":"649","multiperiod":1,"future_draw":0,)"
            R"("number_per_draw":10,"multiplier":-1,"subtype":-1,"lotto_data":""})");
}

TEST(QrRequest, EscapesTexts) {
  QrRequest request;
  request.gameType = "a\"b\\c\n\x01";
  EXPECT_NE(toJson(request).find(R"("game_type":"a\"b\\c\n\u0001")"), std::string::npos);
}

}  // namespace
}  // namespace lotto
