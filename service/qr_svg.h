// Draws a QR code as SVG for the print page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lotto::service {

// The QR Code symbol of `text` (ISO/IEC 18004, error correction L, the smallest version that
// holds it, segment modes and mask chosen by the encoder) as an SVG element: a white square of
// modules + 8 units (a quiet zone of 4 modules on every side) with the dark modules in black,
// drawn with crisp edges. The element has a viewBox only; the page sizes it. `label` is its
// accessible name (escaped here). nullopt when the text is empty or too long for version 40.
std::optional<std::string> qrCodeSvg(std::string_view text, std::string_view label);

}  // namespace lotto::service
