// The per-user installation settings file: found, created with fresh secrets when missing, and
// read. Format and rules: installation_settings.h.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "src/installation_settings.h"

namespace lotto::host {

// Fills the array with bytes from a cryptographically secure source.
using SecureRandomFill = std::function<void(std::array<std::uint8_t, 48>&)>;

// Reads `file`. When it does not exist, first creates its folder (mode 0700 where the system has
// modes) and writes referenceServiceSettings() made from `random` into it, readable and
// writable by the user only (mode 0600, created that way so that no other user can open it in
// between). Errors: settings_unreadable (the folder or file cannot be created, written or read,
// with the path and the system's reason), settings_malformed (parseInstallationSettings).
// Never logs; no error message holds a secret.
HostResult<InstallationSettings> loadOrCreateInstallationSettings(const std::filesystem::path& file,
                                                                  const SecureRandomFill& random);

}  // namespace lotto::host
