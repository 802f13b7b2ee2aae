// Percent-decoding of URL paths, as the file table's lookup rule needs it.
#pragma once

#include <string>
#include <string_view>

namespace lotto::host {

// Replaces every "%XY" (two hexadecimal digits, either case) by the byte 0xXY and keeps every
// other character, a "%" without two hexadecimal digits after it included. The bytes are then
// read as UTF-8: each maximal ill-formed subsequence (Unicode's "substitution of maximal
// subparts") becomes U+FFFD, so the result is always valid UTF-8.
std::string percentDecodeLossy(std::string_view text);

}  // namespace lotto::host
