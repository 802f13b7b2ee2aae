#include "src/address_policy.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

namespace lotto::host {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool isExternalLinkAddress(std::string_view address) {
  static const std::regex kPattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                                   std::regex::ECMAScript);
  return std::regex_search(address.begin(), address.end(), kPattern);
}

bool isWindowAddressAllowed(std::string_view address, std::string_view appScheme) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = address.substr(0, colon);
  const std::string_view rest = address.substr(colon + 1);
  const bool hierarchical = rest.size() > 2 && rest.substr(0, 2) == "//";
  if (sameLetters(scheme, "http") || sameLetters(scheme, "https")) return hierarchical;
  if (sameLetters(scheme, "blob")) return !rest.empty();
  return !appScheme.empty() && sameLetters(scheme, appScheme) && hierarchical;
}

}  // namespace lotto::host
