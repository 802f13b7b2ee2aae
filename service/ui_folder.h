// Serves the UI's build folder at "/" by the same rule as the desktop host's file table, so a
// reload on any route of the UI finds the start page.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lotto::service {

struct UiFile {
  std::string content;
  std::string contentType;
};

class UiFolder {
 public:
  // Precondition: `root` is an existing folder.
  explicit UiFolder(const std::filesystem::path& root);

  // The answer for a request path (percent-decoded, without query): one trailing "/" dropped;
  // "" becomes "index.html"; then the path, the path + ".html", the path + "/index.html" and
  // "index.html" are tried in order. Paths with a "." or ".." segment, an empty segment, a
  // backslash or a NUL, and files whose real location is outside the folder (symbolic links),
  // are never answered. nullopt when nothing is found.
  std::optional<UiFile> find(std::string_view requestPath) const;

  // The content type of a file name by its extension; application/octet-stream when unknown.
  static std::string contentType(std::string_view name);

 private:
  std::optional<UiFile> read(const std::string& relative) const;

  std::filesystem::path root_;
};

}  // namespace lotto::service
