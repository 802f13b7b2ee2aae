#include "service/print_page.h"

#include <cstdint>

#include "core/combination.h"
#include "service/html_text.h"
#include "service/qr_svg.h"

namespace lotto::service {
namespace {

constexpr std::string_view kScript =
    "document.getElementById('print').addEventListener('click',function(){window.print();});";

constexpr std::string_view kStyle = R"(
*{box-sizing:border-box}
body{margin:0;padding:16px 24px;font-family:"Noto Sans CJK TC","Microsoft JhengHei",sans-serif;color:#000;background:#fff}
header{display:flex;align-items:center;justify-content:space-between;gap:16px;border-bottom:2px solid #f2d115;padding-bottom:8px;margin-bottom:16px}
h1{font-size:22px;margin:0}
.summary{margin:4px 0 0;font-size:16px}
#print{font-size:18px;padding:8px 32px;border:0;border-radius:6px;background:#f2d115;color:#000;cursor:pointer}
.group{display:flex;align-items:flex-start;gap:24px;padding:12px 0;border-bottom:1px dashed #999;break-inside:avoid;page-break-inside:avoid}
.group svg{width:45mm;height:45mm;flex:none}
.tickets{margin:0;padding:0;list-style:none;font-family:"Noto Sans Mono CJK TC",monospace;font-size:15px;line-height:1.6}
.page{font-size:13px;color:#444;margin-top:4px}
.empty{font-size:18px}
@page{margin:12mm}
@media print{#print{display:none}body{padding:0}header{border-bottom-color:#000}}
)";

std::string padded(std::uint64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string joinNumbers(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ", ";
    out += padded(static_cast<std::uint64_t>(numbers[i]), 2);
  }
  return out;
}

// The line the program shows above its codes, such as 球號( 25注 2期 共2500元 ).
std::string headerLine(const PrintSet& set) {
  const int size = set.options.subtype.value_or(set.game->selectCount);
  std::uint64_t expanded = 0;
  bool system = false;
  for (const PrintGroup& group : set.groups) {
    for (const Draw& draw : group.draws) {
      const std::uint64_t zone2 = draw.zone2Numbers ? draw.zone2Numbers->size() : 1;
      expanded += combinationCount(static_cast<std::int64_t>(draw.numbers.size()), size) * zone2;
      system = system || static_cast<int>(draw.numbers.size()) != size || zone2 != 1;
    }
  }
  const std::uint64_t multiplier = static_cast<std::uint64_t>(set.options.multiplier.value_or(1));
  const std::uint64_t cost = static_cast<std::uint64_t>(set.game->costPerDraw) *
                             static_cast<std::uint64_t>(set.options.multiperiod) * multiplier *
                             expanded;
  std::string line = std::string("球號(") + (system ? "系統" : "") + " ";
  if (set.options.subtype) {
    static constexpr std::string_view kNumerals[] = {"零", "一", "二", "三", "四"};
    line +=
        std::string(kNumerals[*set.options.subtype]) + "合 " + std::to_string(multiplier) + "倍 ";
  }
  line += std::to_string(expanded) + "注 " + std::to_string(set.options.multiperiod) + "期 共" +
          std::to_string(cost) + (set.options.subtype ? "元)" : "元 )");
  return line;
}

std::string document(std::string_view title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"zh-Hant\"><head><meta charset=\"UTF-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\"><title>" +
         escapeHtml(title) + "</title><style>" + std::string(kStyle) + "</style></head><body>" +
         body + "</body></html>\n";
}

}  // namespace

std::string_view printPageScript() {
  return kScript;
}

std::string renderPrintPage(const PrintSet& set) {
  const std::string name(set.game->name);
  std::string body = "<header><div><h1>" + escapeHtml(name) + "</h1><p class=\"summary\">" +
                     escapeHtml(headerLine(set)) + "　共 " + std::to_string(set.groups.size()) +
                     " 個 QR Code</p></div><button type=\"button\" id=\"print\">列印</button>"
                     "</header><main>";
  if (set.groups.empty()) body += "<p class=\"empty\">沒有號碼。</p>";
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < set.groups.size(); ++i) {
    const PrintGroup& group = set.groups[i];
    const std::string label = "QR Code " + std::to_string(i + 1);
    body += "<section class=\"group\">";
    body += qrCodeSvg(group.qrText, label).value_or("<svg viewBox=\"0 0 1 1\"></svg>");
    body += "<div><ol class=\"tickets\">";
    for (const Draw& draw : group.draws) {
      std::string line = padded(++number, 4) + ": " + joinNumbers(draw.numbers);
      if (draw.zone2Numbers) line += " 第二區: " + joinNumbers(*draw.zone2Numbers);
      body += "<li>" + escapeHtml(line) + "</li>";
    }
    body += "</ol><p class=\"page\">第" + std::to_string(i + 1) + "頁，共" +
            std::to_string(set.groups.size()) + "頁</p></div></section>";
  }
  body += "</main><script>" + std::string(kScript) + "</script>";
  return document("星衡彩坊列印" + name, body);
}

std::string renderPrintErrorPage(std::string_view message) {
  return document("無法列印", "<header><h1>無法列印</h1></header><main><p>" + escapeHtml(message) +
                                  "</p><p>請回到程式重新產生 QR Code 後再按「列印」。</p></main>");
}

}  // namespace lotto::service
