#include "service/ui_folder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <utility>

namespace lotto::service {
namespace {

bool safeRelative(std::string_view path) {
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

UiFolder::UiFolder(const std::filesystem::path& root)
    : root_(std::filesystem::weakly_canonical(root)) {}

std::string UiFolder::contentType(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpeg", "image/jpeg"},
      {".jpg", "image/jpeg"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json"},
  }};
  for (const auto& [extension, type] : kTypes) {
    if (endsWith(name, extension)) return std::string(type);
  }
  return "application/octet-stream";
}

std::optional<UiFile> UiFolder::read(const std::string& relative) const {
  if (!safeRelative(relative)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(root_ / relative, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  // A symbolic link inside the folder must not lead out of it.
  const auto [rootEnd, unused] =
      std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (rootEnd != root_.end()) return std::nullopt;
  std::ifstream in(real, std::ios::binary);
  if (!in) return std::nullopt;
  UiFile file;
  file.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  file.contentType = contentType(relative);
  return file;
}

std::optional<UiFile> UiFolder::find(std::string_view requestPath) const {
  std::string path(requestPath);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (std::optional<UiFile> file = read(candidate)) return file;
  }
  if (!safeRelative(path)) return std::nullopt;
  return read("index.html");
}

}  // namespace lotto::service
