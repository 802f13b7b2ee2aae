// Time of EmbeddedFileTable::getFile for the largest files: the largest file of the table this
// build compiles in, and a synthetic wheel table of the real one's size (3,297,352 bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "src/embedded_file_table.h"
#include "src/ui_files.h"
#include "tools/file_table/file_table_generator.h"

namespace {

using lotto::host::EmbeddedFileTable;
namespace ft = lotto::file_table;

void BM_GetFileLargestUiFile(benchmark::State& state) {
  const ft::FileTableData& data = ft::uiFiles();
  const auto largest = std::max_element(data.entries.begin(), data.entries.end(),
                                        [](const ft::TableEntry& a, const ft::TableEntry& b) {
                                          return a.content->originalSize < b.content->originalSize;
                                        });
  const EmbeddedFileTable table(data);
  for (auto _ : state)
    benchmark::DoNotOptimize(table.getFile(largest->path));
  state.SetLabel(std::string(largest->path) + " " + std::to_string(largest->content->originalSize) +
                 " B, " + std::to_string(largest->content->size) + " B compressed");
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * largest->content->originalSize));
}
BENCHMARK(BM_GetFileLargestUiFile)->Unit(benchmark::kMillisecond);

// Wheels in the wheel table's shape: "k,v" -> "m,t" -> lists of ascending pool positions.
std::string syntheticWheelTable(std::size_t targetBytes) {
  std::mt19937 random(20260614);
  std::string json = "{";
  for (int pool = 7; json.size() < targetBytes; ++pool) {
    json += pool > 7 ? ",\"" : "\"";
    json += std::to_string(pool);
    json += ",6\":{";
    for (int guarantee = 3; guarantee <= 5 && json.size() < targetBytes; ++guarantee) {
      json += guarantee > 3 ? ",\"" : "\"";
      json += std::to_string(guarantee);
      json += ",6\":[";
      const int tickets = 400 + static_cast<int>(random() % 600);
      for (int t = 0; t < tickets; ++t) {
        std::vector<int> positions(static_cast<std::size_t>(pool));
        for (int i = 0; i < pool; ++i)
          positions[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(positions.begin(), positions.end(), random);
        positions.resize(6);
        std::sort(positions.begin(), positions.end());
        json += t > 0 ? ",[" : "[";
        for (std::size_t i = 0; i < positions.size(); ++i) {
          if (i > 0) json += ',';
          json += std::to_string(positions[i]);
        }
        json += "]";
      }
      json += "]";
    }
    json += "}";
  }
  return json + "}";
}

struct SyntheticTable {
  static inline ft::CompressedContent content{};
  static inline ft::TableEntry entries[2]{};
  static const ft::TableEntry* find(std::string_view path) {
    for (const ft::TableEntry& entry : entries) {
      if (entry.path == path) return &entry;
    }
    return nullptr;
  }
};

void BM_GetFileSyntheticWheelTable(benchmark::State& state) {
  static const std::string original = syntheticWheelTable(3'297'352);
  static const std::string compressed = ft::compressBrotli(original);
  static const std::string startPage = ft::compressBrotli("<!DOCTYPE html>");
  static const ft::CompressedContent start{reinterpret_cast<const unsigned char*>(startPage.data()),
                                           startPage.size(), 15};
  SyntheticTable::content = {reinterpret_cast<const unsigned char*>(compressed.data()),
                             compressed.size(), original.size()};
  SyntheticTable::entries[0] = {"/assets/smart-array.json", &SyntheticTable::content};
  SyntheticTable::entries[1] = {"/index.html", &start};
  const ft::FileTableData data{&SyntheticTable::find, SyntheticTable::entries, 2};
  const EmbeddedFileTable table(data);
  for (auto _ : state)
    benchmark::DoNotOptimize(table.getFile("/assets/smart-array.json"));
  state.SetLabel(std::to_string(original.size()) + " B, " + std::to_string(compressed.size()) +
                 " B compressed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * original.size()));
}
BENCHMARK(BM_GetFileSyntheticWheelTable)->Unit(benchmark::kMillisecond);

}  // namespace
