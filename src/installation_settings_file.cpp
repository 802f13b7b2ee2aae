#include "src/installation_settings_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lotto::host {
namespace {

namespace fs = std::filesystem;

// UTF-8 on every system (path::string() throws on Windows for names outside the code page).
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

HostError unreadable(const fs::path& path, const std::string& what, const std::string& reason) {
  return HostError{
      HostErrorCode::kSettingsUnreadable,
      "installation settings " + utf8(path) + ": cannot " + what + " (" + reason + ")"};
}

// Writes `text` to a new file that only the user may read; fails if the file exists.
std::optional<HostError> writeNewPrivateFile(const fs::path& file, const std::string& text) {
#ifdef _WIN32
  // The folder lies in the user's own profile, whose access list admits only that user.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return unreadable(file, "write", "write failed");
  return std::nullopt;
#else
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return unreadable(file, "create", std::strerror(errno));
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(file.c_str());
      return unreadable(file, "write", reason);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return unreadable(file, "write", std::strerror(errno));
  return std::nullopt;
#endif
}

std::optional<HostError> createFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return unreadable(folder, "create the folder", error.message());
#ifndef _WIN32
  ::chmod(folder.c_str(), 0700);
#endif
  return std::nullopt;
}

}  // namespace

HostResult<InstallationSettings> loadOrCreateInstallationSettings(const fs::path& file,
                                                                  const SecureRandomFill& random) {
  std::error_code error;
  if (!fs::exists(file, error)) {
    if (error) return unreadable(file, "look for the file", error.message());
    if (auto problem = createFolder(file.parent_path())) return *problem;
    std::array<std::uint8_t, 48> bytes{};
    random(bytes);
    const std::string text = serialiseInstallationSettings(referenceServiceSettings(bytes));
    bytes.fill(0);
    if (auto problem = writeNewPrivateFile(file, text)) {
      // Another instance may have written it first; then read that one.
      if (!fs::exists(file, error)) return *problem;
    }
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) return unreadable(file, "open the file", std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return unreadable(file, "read the file", std::strerror(errno));
  return parseInstallationSettings(text.str(), utf8(file));
}

}  // namespace lotto::host
