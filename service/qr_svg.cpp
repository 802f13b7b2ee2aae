#include "service/qr_svg.h"

#include <qrcodegen.hpp>

#include "service/html_text.h"

namespace lotto::service {

std::optional<std::string> qrCodeSvg(std::string_view text, std::string_view label) {
  using qrcodegen::QrCode;
  using qrcodegen::QrSegment;
  if (text.empty()) return std::nullopt;
  const std::string owned(text);
  std::optional<QrCode> code;
  try {
    code.emplace(QrCode::encodeSegments(QrSegment::makeSegments(owned.c_str()), QrCode::Ecc::LOW,
                                        QrCode::MIN_VERSION, QrCode::MAX_VERSION, -1,
                                        /*boostEcl=*/false));
  } catch (const qrcodegen::data_too_long&) {
    return std::nullopt;
  }
  constexpr int kQuietZone = 4;
  const int size = code->getSize();
  const std::string side = std::to_string(size + 2 * kQuietZone);

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + side + " " + side +
                    "\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"" +
                    escapeHtml(label) + "\"><rect width=\"" + side + "\" height=\"" + side +
                    "\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
  // One rectangle per horizontal run of dark modules keeps the page small.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size;) {
      if (!code->getModule(x, y)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < size && code->getModule(x + run, y))
        ++run;
      // Appended piece by piece: g++ 12 at -O3 warns falsely on "M" + std::to_string(...).
      svg += 'M';
      svg += std::to_string(x + kQuietZone);
      svg += ' ';
      svg += std::to_string(y + kQuietZone);
      svg += 'h';
      svg += std::to_string(run);
      svg += "v1h-";
      svg += std::to_string(run);
      svg += 'z';
      x += run;
    }
  }
  svg += "\"/></svg>";
  return svg;
}

}  // namespace lotto::service
