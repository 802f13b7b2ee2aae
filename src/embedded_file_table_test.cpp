#include "src/embedded_file_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lotto::file_table {
const FileTableData& testFixtureFiles();
}

namespace lotto::host {
namespace {

std::string fixtureBytes(const std::string& relativePath) {
  std::ifstream in(std::string(LOTTO_FIXTURE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const EmbeddedFileTable& table() {
  static const EmbeddedFileTable instance(file_table::testFixtureFiles());
  return instance;
}

struct LookupCase {
  const char* name;
  std::string requested;
  std::string answeredBy;  // the table entry whose content comes back
};

TEST(EmbeddedFileTableGetFile, FollowsTheLookupRule) {
  const LookupCase cases[] = {
      {"root answers the start page", "/", "/index.html"},
      {"empty path answers the start page", "", "/index.html"},
      {"exact path", "/styles.css", "/styles.css"},
      {"path without leading slash", "styles.css", "/styles.css"},
      {"nested exact path", "/assets/drawable-hdpi/col1.png", "/assets/drawable-hdpi/col1.png"},
      {"one trailing slash dropped", "/styles.css/", "/styles.css"},
      {"only one trailing slash dropped", "/styles.css//", "/index.html"},
      {"html fallback", "/about", "/about.html"},
      {"html fallback after trailing slash", "/about/", "/about.html"},
      {"folder index fallback", "/docs", "/docs/index.html"},
      {"folder index fallback with slash", "/docs/", "/docs/index.html"},
      {"route reload falls back to the start page", "/package-system/649", "/index.html"},
      {"folder without index falls back to the start page", "/assets/", "/index.html"},
      {"folder without index, no slash", "/assets", "/index.html"},
      {"letter case matters", "/upper.txt", "/index.html"},
      {"letter case exact", "/Upper.txt", "/Upper.txt"},
      {"upper-case extension is another path", "/STYLES.CSS", "/index.html"},
      {"percent-encoded name", "/%E4%B8%AD%E6%96%87%20%E6%AA%94%E5%90%8D.txt", "/中文 檔名.txt"},
      {"encoded percent sign", "/100%25.txt", "/100%.txt"},
      {"lone percent sign kept literally", "/100%.txt", "/100%.txt"},
      {"encoded slash reaches a nested file", "/assets%2Fdrawable-hdpi%2Fcol1.png",
       "/assets/drawable-hdpi/col1.png"},
      {"invalid UTF-8 is replaced and misses", "/%FF.txt", "/index.html"},
      {"double leading slash is not collapsed", "//styles.css", "/index.html"},
      {"dot segments are not resolved", "/assets/../styles.css", "/index.html"},
      {"query text is part of the path given", "/styles.css?x=1", "/index.html"},
      {"start page by name", "/index.html", "/index.html"},
      {"start page by folder index fallback", "/index", "/index.html"},
  };
  for (const LookupCase& c : cases) {
    const std::optional<FileAnswer> answer = table().getFile(c.requested);
    ASSERT_TRUE(answer.has_value()) << c.name << ": \"" << c.requested << "\"";
    EXPECT_EQ(answer->path, c.answeredBy) << c.name << ": \"" << c.requested << "\"";
    EXPECT_EQ(answer->bytes, fixtureBytes(c.answeredBy.substr(1)))
        << c.name << ": \"" << c.requested << "\"";
  }
}

TEST(EmbeddedFileTableGetFile, AnswersTheContentTypeOfTheAnsweringFile) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"/index.html", "text/html"},
      {"/main.0123456789abcdef.js", "text/javascript"},
      {"/styles.css", "text/css"},
      {"/data.json", "application/json"},
      {"/shapes.svg", "image/svg+xml"},
      {"/col1.344ed1571f89859e.png", "image/png"},
      {"/photo.jpeg", "image/jpeg"},
      {"/LICENSES.txt", "text/plain"},
      {"/module.wasm", "application/wasm"},
      {"/unknown.bin", "application/octet-stream"},
      {"/package-limit/539.js", "text/html"},  // start page reached by fallback
  };
  for (const auto& [path, type] : cases) {
    const std::optional<FileAnswer> answer = table().getFile(path);
    ASSERT_TRUE(answer.has_value()) << path;
    EXPECT_EQ(answer->contentType, type) << path;
  }
}

TEST(EmbeddedFileTableGetFile, IdenticalFilesShareOneContent) {
  const file_table::TableEntry* named = table().find("/assets/drawable-hdpi/col1.png");
  const file_table::TableEntry* fingerprinted = table().find("/col1.344ed1571f89859e.png");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(fingerprinted, nullptr);
  EXPECT_EQ(named->content, fingerprinted->content);
  EXPECT_EQ(table().getFile("/assets/drawable-hdpi/col1.png")->bytes,
            table().getFile("/col1.344ed1571f89859e.png")->bytes);

  const file_table::FileTableData& data = file_table::testFixtureFiles();
  EXPECT_EQ(data.entries.size(), 17u);
  EXPECT_EQ(data.contentCount, 16u);  // 17 files, one pair identical
  EXPECT_NE(table().find("/about.html")->content, table().find("/index.html")->content);
}

TEST(EmbeddedFileTableGetFile, EmptyFileAnswersNoBytes) {
  const std::optional<FileAnswer> answer = table().getFile("/empty.txt");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->path, "/empty.txt");
  EXPECT_TRUE(answer->bytes.empty());
}

TEST(EmbeddedFileTableGetFile, EveryEntryDecompressesToItsFile) {
  for (const file_table::TableEntry& entry : file_table::testFixtureFiles().entries) {
    EXPECT_EQ(table().find(entry.path), &entry) << entry.path;
    const std::optional<FileAnswer> answer = table().getFile(entry.path);
    ASSERT_TRUE(answer.has_value()) << entry.path;
    EXPECT_EQ(answer->path, entry.path);
    EXPECT_EQ(answer->bytes, fixtureBytes(std::string(entry.path.substr(1)))) << entry.path;
  }
}

const file_table::TableEntry* findNothing(std::string_view) {
  return nullptr;
}

TEST(EmbeddedFileTableGetFile, TableWithoutStartPageAnswersNotFound) {
  const file_table::FileTableData empty{&findNothing, {}, 0};
  const EmbeddedFileTable noStartPage(empty);
  EXPECT_FALSE(noStartPage.getFile("/").has_value());
  EXPECT_FALSE(noStartPage.getFile("/styles.css").has_value());
}

}  // namespace
}  // namespace lotto::host
