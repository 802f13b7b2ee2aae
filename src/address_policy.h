// Which addresses the host hands to the system, and which it loads into a new window.
#pragma once

#include <string_view>

namespace lotto::host {

// True when a link with target "_blank" to `address` opens with the system's default handler:
// the address matches the ECMAScript pattern ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ (so
// "https://a" is refused, since at least one character must follow the first word).
bool isExternalLinkAddress(std::string_view address);

// True when a window made by the create-window command may load `address`: an absolute http or
// https address, a blob: address, or an address of the program's own scheme `appScheme` (such
// as "app"). Everything else (file:, data:, javascript:, relative addresses) is refused.
// Scheme names compare case-insensitively.
bool isWindowAddressAllowed(std::string_view address, std::string_view appScheme);

}  // namespace lotto::host
