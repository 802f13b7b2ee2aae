#include "core/qr_request.h"

#include <algorithm>
#include <cstdio>

namespace lotto {
namespace {

bool needsEscape(char c) {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendJsonString(std::string& out, const std::string& text) {
  out += '"';
  // Runs of plain characters (a whole ticket list is one) are copied at once.
  for (auto it = text.begin(); it != text.end();) {
    const auto plainEnd = std::find_if(it, text.end(), needsEscape);
    out.append(it, plainEnd);
    if (plainEnd == text.end()) break;
    const char c = *plainEnd;
    it = plainEnd + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
        out += escaped;
      }
    }
  }
  out += '"';
}

}  // namespace

std::string toJson(const QrRequest& request) {
  std::string out;
  out.reserve(request.lottoData.size() + 160);
  out += "{\"version\":";
  appendJsonString(out, request.version);
  out += ",\"game_type\":";
  appendJsonString(out, request.gameType);
  out += ",\"multiperiod\":" + std::to_string(request.multiperiod);
  out += ",\"future_draw\":" + std::to_string(request.futureDraw);
  out += ",\"number_per_draw\":" + std::to_string(request.numberPerDraw);
  out += ",\"multiplier\":" + std::to_string(request.multiplier);
  out += ",\"subtype\":" + std::to_string(request.subtype);
  out += ",\"lotto_data\":";
  appendJsonString(out, request.lottoData);
  out += '}';
  return out;
}

}  // namespace lotto
