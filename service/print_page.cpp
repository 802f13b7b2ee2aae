#include "service/print_page.h"

#include <cstdint>

#include "core/display_text.h"
#include "core/package_cost.h"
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

// The line the program shows above its codes, such as 球號( 25注 2期 共2500元 ).
std::string headerLine(const PrintSet& set) {
  const int size = set.options.subtype.value_or(set.game->selectCount);
  std::vector<Draw> draws;
  bool system = false;
  for (const PrintGroup& group : set.groups) {
    for (const Draw& draw : group.draws) {
      system = system || static_cast<int>(draw.numbers.size()) != size ||
               (draw.zone2Numbers && draw.zone2Numbers->size() != 1);
      draws.push_back(draw);
    }
  }
  // The codes have been checked, so neither count nor cost can fail.
  const std::uint64_t count =
      getExpandedDrawCount(*set.game, set.options.subtype, draws, system).value();
  const std::uint64_t cost =
      getTotalCost(*set.game, set.options.multiperiod, set.options.multiplier, count).value();
  return formatResultHeader(system, set.options.subtype, set.options.multiplier,
                            set.options.multiperiod, count, cost);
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
  std::int64_t number = 0;
  for (std::size_t i = 0; i < set.groups.size(); ++i) {
    const PrintGroup& group = set.groups[i];
    const std::string label = "QR Code " + std::to_string(i + 1);
    body += "<section class=\"group\">";
    body += qrCodeSvg(group.qrText, label).value_or("<svg viewBox=\"0 0 1 1\"></svg>");
    body += "<div><ol class=\"tickets\">";
    for (const Draw& draw : group.draws) {
      body += "<li>" + escapeHtml(padZero(++number, 4) + ": " + formatDraw(draw)) + "</li>";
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
