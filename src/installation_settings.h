// InstallationSettings: the four values that belong to an installation rather than to a build.
// They live in a per-user JSON file (installation_settings_file.h) and reach the UI as
// /settings.json of the program's own origin. JSON members, all required text:
//   "apiUrl"       service base address: absolute, https, or http to a loopback host (127.0.0.0/8,
//                  localhost, [::1]); no trailing "/"; requests go to apiUrl + "/v2/genqrcode"
//   "accessToken"  bearer credential: 16..1024 characters of A-Z a-z 0-9 - . _ ~ + / and
//                  trailing "=" (an RFC 6750 token)
//   "bodyKey"      AES-128 body key shared with the service: exactly 32 hexadecimal digits
//   "printUrl"     print endpoint address, same rules as apiUrl (a trailing "/" allowed)
// Other members are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/host_result.h"

namespace lotto::host {

struct InstallationSettings {
  std::string apiUrl;
  std::string accessToken;
  std::string bodyKey;  // lower-case hexadecimal
  std::string printUrl;
};

// Port of the local reference QR service in fresh settings.
inline constexpr int kReferenceServicePort = 48480;

// Settings that point at the local reference service on 127.0.0.1:kReferenceServicePort, with
// the credential made from the first 32 random bytes (64 hexadecimal digits) and the key from
// the last 16. `randomBytes` must come from a cryptographically secure source.
InstallationSettings referenceServiceSettings(const std::array<std::uint8_t, 48>& randomBytes);

// Parses and checks the JSON text of a settings file. `source` (the file's path) goes into
// every error message. Errors: settings_malformed, naming the parse position or the member
// and the rule it breaks; the message never quotes a secret's value.
HostResult<InstallationSettings> parseInstallationSettings(std::string_view json,
                                                           std::string_view source);

// The JSON text of the settings (the four members, indented, ending in a newline).
std::string serialiseInstallationSettings(const InstallationSettings& settings);

}  // namespace lotto::host
