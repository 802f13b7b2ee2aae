// Layout of a compiled-in file table: what the file_table generator emits and what the host reads.
// Everything here is static data that lives as long as the program and never changes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lotto::file_table {

// One file's bytes as a single Brotli stream (RFC 7932).
struct CompressedContent {
  const unsigned char* bytes;  // `size` bytes; never null, even for an empty file
  std::size_t size;            // compressed size in bytes
  std::size_t originalSize;    // size in bytes after decompression
};

struct TableEntry {
  // "/" followed by the file's path below the UI folder, "/" as separator, bytes as on disk
  // (UTF-8); case-sensitive and unique in its table.
  std::string_view path;
  // Entries whose files have identical bytes point at the same content.
  const CompressedContent* content;
};

struct FileTableData {
  // Exact, case-sensitive lookup in constant time (a perfect hash over the paths); nullptr when
  // the path is not in the table.
  const TableEntry* (*find)(std::string_view path);
  // Every entry, sorted by path (byte order).
  std::span<const TableEntry> entries;
  // Number of distinct contents the entries share.
  std::size_t contentCount;
};

}  // namespace lotto::file_table
