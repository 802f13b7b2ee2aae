#include "src/embedded_file_table.h"

#include <brotli/decode.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

#include "src/percent_decoding.h"

namespace lotto::host {
namespace {

std::optional<std::string> decompress(const file_table::CompressedContent& content) {
  std::string bytes(content.originalSize, '\0');
  std::size_t size = bytes.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      content.size, content.bytes, &size, reinterpret_cast<std::uint8_t*>(bytes.data()));
  // The generator checked every stream, so a failure here means a corrupt program file.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != content.originalSize) return {};
  return bytes;
}

}  // namespace

std::optional<FileAnswer> EmbeddedFileTable::getFile(std::string_view requestedPath) const {
  if (!requestedPath.empty() && requestedPath.back() == '/') requestedPath.remove_suffix(1);
  std::string path = percentDecodeLossy(requestedPath);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }

  const std::array<std::string, 4> candidates = {"/" + path, "/" + path + ".html",
                                                 "/" + path + "/index.html", "/index.html"};
  for (const std::string& candidate : candidates) {
    const file_table::TableEntry* entry = data_->find(candidate);
    if (entry == nullptr) continue;
    std::optional<std::string> bytes = decompress(*entry->content);
    assert(bytes.has_value());
    if (!bytes) return std::nullopt;
    return FileAnswer{entry->path, contentTypeOf(entry->path), std::move(*bytes)};
  }
  return std::nullopt;
}

std::string_view EmbeddedFileTable::contentTypeOf(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},    {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},         {".jpeg", "image/jpeg"},
      {".jpg", "image/jpeg"},    {".txt", "text/plain"},        {".wasm", "application/wasm"},
      {".ico", "image/x-icon"},  {".webp", "image/webp"},       {".gif", "image/gif"},
      {".woff2", "font/woff2"},  {".woff", "font/woff"},
  };
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = name.substr(dot);
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

}  // namespace lotto::host
