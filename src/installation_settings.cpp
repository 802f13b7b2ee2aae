#include "src/installation_settings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace lotto::host {
namespace {

using nlohmann::json;

constexpr char kHexDigits[] = "0123456789abcdef";

std::string hex(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (host.substr(0, 4) != "127.") return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
  });
}

// Empty when `url` is acceptable, else the rule it breaks.
std::string urlProblem(std::string_view url, bool trailingSlashAllowed) {
  const bool https = url.substr(0, 8) == "https://";
  const bool http = url.substr(0, 7) == "http://";
  if (!https && !http) return "must start with https:// (or http:// for this computer)";
  if (std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\';
      })) {
    return "must not contain spaces, control characters or backslashes";
  }
  const std::string_view rest = url.substr(https ? 8 : 7);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) {
    return "must name a host (without user name or password)";
  }
  std::string_view host = authority;
  if (host.front() != '[')
    host = host.substr(0, host.rfind(':'));
  else
    host = host.substr(0, host.find(']') + 1);
  if (host.empty()) return "must name a host";
  if (http && !isLoopbackHost(host)) {
    return "must use https unless it points at this computer (127.0.0.1, localhost, [::1])";
  }
  if (!trailingSlashAllowed && url.back() == '/') return "must not end with /";
  return {};
}

bool isToken(const std::string& token) {
  if (token.size() < 16 || token.size() > 1024) return false;
  const std::size_t padding = token.find('=');
  if (padding != std::string::npos && token.find_first_not_of('=', padding) != std::string::npos) {
    return false;
  }
  return std::all_of(token.begin(),
                     token.begin() + static_cast<std::ptrdiff_t>(std::min(padding, token.size())),
                     [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ||
                              c == '_' || c == '~' || c == '+' || c == '/';
                     });
}

bool isKey(const std::string& key) {
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c));
         });
}

}  // namespace

InstallationSettings referenceServiceSettings(const std::array<std::uint8_t, 48>& randomBytes) {
  const std::string base = "http://127.0.0.1:" + std::to_string(kReferenceServicePort);
  return InstallationSettings{
      base + "/qrcodeapi",
      hex(randomBytes.data(), 32),
      hex(randomBytes.data() + 32, 16),
      base + "/wp-content/plugins/zq48-lottoQRCode/getQRCode_V4.php",
  };
}

HostResult<InstallationSettings> parseInstallationSettings(std::string_view text,
                                                           std::string_view source) {
  const std::string where(source);
  const auto malformed = [&](const std::string& problem) {
    return HostError{HostErrorCode::kSettingsMalformed,
                     "installation settings " + where + ": " + problem};
  };
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    // e.what() quotes the text around the fault, which may be a secret.
    return malformed("not valid JSON (error near byte " + std::to_string(e.byte) + ")");
  }
  if (!document.is_object()) return malformed("must hold one JSON object");

  InstallationSettings settings;
  const std::pair<const char*, std::string*> members[] = {
      {"apiUrl", &settings.apiUrl},
      {"accessToken", &settings.accessToken},
      {"bodyKey", &settings.bodyKey},
      {"printUrl", &settings.printUrl},
  };
  for (const auto& [key, field] : members) {
    const auto it = document.find(key);
    if (it == document.end()) return malformed(std::string("member \"") + key + "\" is missing");
    if (!it->is_string()) return malformed(std::string("member \"") + key + "\" must be text");
    *field = it->get<std::string>();
  }
  if (std::string problem = urlProblem(settings.apiUrl, false); !problem.empty()) {
    return malformed("\"apiUrl\" " + problem);
  }
  if (std::string problem = urlProblem(settings.printUrl, true); !problem.empty()) {
    return malformed("\"printUrl\" " + problem);
  }
  if (!isToken(settings.accessToken)) {
    return malformed(
        "\"accessToken\" must be 16 to 1024 characters of letters, digits and - . _ ~ + /");
  }
  if (!isKey(settings.bodyKey)) {
    return malformed("\"bodyKey\" must be exactly 32 hexadecimal digits (16 bytes)");
  }
  std::transform(
      settings.bodyKey.begin(), settings.bodyKey.end(), settings.bodyKey.begin(),
      [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return settings;
}

std::string serialiseInstallationSettings(const InstallationSettings& settings) {
  // ordered_json keeps the members in the documented order.
  nlohmann::ordered_json document;
  document["apiUrl"] = settings.apiUrl;
  document["accessToken"] = settings.accessToken;
  document["bodyKey"] = settings.bodyKey;
  document["printUrl"] = settings.printUrl;
  return document.dump(2) + "\n";
}

}  // namespace lotto::host
