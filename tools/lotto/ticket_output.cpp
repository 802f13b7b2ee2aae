#include "tools/lotto/ticket_output.h"

#include <nlohmann/json.hpp>

#include "core/ticket_text.h"

namespace lotto::cli {
namespace {

std::string spaced(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(numbers[i]);
  }
  return out;
}

}  // namespace

std::optional<Format> parseFormat(std::string_view text) {
  if (text == "text") return Format::kText;
  if (text == "json") return Format::kJson;
  if (text == "csv") return Format::kCsv;
  return std::nullopt;
}

std::string render(const PackageResult& result, Format format) {
  std::string out;
  switch (format) {
    case Format::kText:
      for (const Draw& d : result.draws)
        out += stringifyDraws({d}) + "\n";
      out += std::to_string(result.expandedCount) + " tickets, NT$" +
             std::to_string(result.totalCost) + "\n";
      break;
    case Format::kJson: {
      nlohmann::ordered_json json;
      json["game"] = std::string(result.game->code);
      json["isSystem"] = result.isSystem;
      json["draws"] = nlohmann::ordered_json::array();
      for (const Draw& d : result.draws) {
        nlohmann::ordered_json draw;
        draw["numbers"] = d.numbers;
        if (d.zone2Numbers) draw["zone2Numbers"] = *d.zone2Numbers;
        json["draws"].push_back(std::move(draw));
      }
      json["expandedCount"] = result.expandedCount;
      json["totalCost"] = result.totalCost;
      out = json.dump() + "\n";
      break;
    }
    case Format::kCsv:
      out = "numbers,zone2Numbers\n";
      for (const Draw& d : result.draws) {
        out += spaced(d.numbers) + "," + (d.zone2Numbers ? spaced(*d.zone2Numbers) : "") + "\n";
      }
      break;
  }
  return out;
}

}  // namespace lotto::cli
