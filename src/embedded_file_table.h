// EmbeddedFileTable: answers the web view's requests for the program's own pages from the
// compiled-in, Brotli-compressed file table (tools/file_table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/file_table/file_table_format.h"

namespace lotto::host {

struct FileAnswer {
  std::string_view path;         // the table entry that answered, such as "/index.html"
  std::string_view contentType;  // by the answering entry's extension
  std::string bytes;             // the decompressed content
};

class EmbeddedFileTable {
 public:
  // `data` must outlive the table (the generated tables are static).
  explicit EmbeddedFileTable(const file_table::FileTableData& data) : data_(&data) {}

  // The answer for the path part of a request (no query, no fragment), by this rule:
  //  1. one trailing "/" is dropped;
  //  2. the path is percent-decoded, invalid UTF-8 becoming U+FFFD (percent_decoding.h);
  //  3. an empty path becomes "index.html"; otherwise one leading "/" is dropped;
  //  4. "/" + path is looked up exactly (case-sensitive); when missing, in this order,
  //     path + ".html", path + "/index.html" and "index.html" are tried;
  //  5. nothing found: std::nullopt (only when the table has no "/index.html").
  // The content type follows the answering entry's extension (contentTypeOf), so a start page
  // reached by fallback is text/html. Decompresses on every call; nothing is cached.
  std::optional<FileAnswer> getFile(std::string_view requestedPath) const;

  // The entry at exactly `path` ("/" + path in the table), or nullptr.
  const file_table::TableEntry* find(std::string_view path) const { return data_->find(path); }

  // ".html" text/html, ".js" and ".mjs" text/javascript (module scripts need a script type),
  // ".css" text/css, ".json" and ".map" application/json, ".svg" image/svg+xml, ".png"
  // image/png, ".jpeg" and ".jpg" image/jpeg, ".txt" text/plain, ".wasm" application/wasm,
  // ".ico" image/x-icon, ".webp" image/webp, ".gif" image/gif, ".woff2" font/woff2, ".woff"
  // font/woff; anything else application/octet-stream.
  static std::string_view contentTypeOf(std::string_view path);

 private:
  const file_table::FileTableData* data_;
};

}  // namespace lotto::host
