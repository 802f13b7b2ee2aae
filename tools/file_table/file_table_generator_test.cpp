#include "tools/file_table/file_table_generator.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lotto::file_table {
namespace {

namespace fs = std::filesystem;

std::string decode(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t decoded = out.size();
  const auto result = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &decoded,
      reinterpret_cast<std::uint8_t*>(out.data()));
  EXPECT_EQ(result, BROTLI_DECODER_RESULT_SUCCESS);
  out.resize(decoded);
  return out;
}

class UiFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("file_table_test_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(UiFolder, ReadsEveryFileSortedWithSlashPaths) {
  write("index.html", "<!DOCTYPE html>");
  write("assets/drawable-hdpi/col1.png", std::string("\x89PNG\0\1", 6));
  write("b.js", "b");
  write("a b/中.txt", "x");
  const std::vector<SourceFile> files = readUiFolder(root_);
  std::vector<std::string> paths;
  for (const SourceFile& f : files)
    paths.push_back(f.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/a b/中.txt", "/assets/drawable-hdpi/col1.png",
                                             "/b.js", "/index.html"}));
  EXPECT_EQ(files[1].bytes, std::string("\x89PNG\0\1", 6));
}

TEST_F(UiFolder, RefusesAFolderWithoutStartPage) {
  write("assets/index.html", "not at the top");
  EXPECT_THROW(readUiFolder(root_), std::runtime_error);
  EXPECT_THROW(readUiFolder(root_ / "missing"), std::runtime_error);
}

TEST(ShareIdenticalContents, StoresEachDistinctContentOnce) {
  const std::vector<SourceFile> files = {
      {"/a.png", "same"}, {"/b.html", "other"}, {"/c.png", "same"}, {"/d", ""}, {"/e", ""}};
  const SharedContents shared = shareIdenticalContents(files);
  EXPECT_EQ(shared.contents, (std::vector<std::string>{"same", "other", ""}));
  EXPECT_EQ(shared.contentOf, (std::vector<std::size_t>{0, 1, 0, 2, 2}));
}

TEST(CompressBrotli, RoundTripsTextBinaryAndEmpty) {
  std::string binary;
  for (int i = 0; i < 70000; ++i)
    binary += static_cast<char>((i * 131) % 256);
  const std::string cases[] = {"", "x", std::string(100000, 'a'), binary, "中文 檔名"};
  for (const std::string& bytes : cases) {
    const std::string compressed = compressBrotli(bytes);
    EXPECT_FALSE(compressed.empty()) << "input of " << bytes.size() << " bytes";
    EXPECT_EQ(decode(compressed, bytes.size()), bytes) << "input of " << bytes.size() << " bytes";
  }
}

TEST(WriteGperfInput, EscapesPathsAndNamesTheAccessor) {
  const std::vector<SourceFile> files = {
      {"/a\"b\\c?.txt", "1"}, {"/index.html", "2"}, {"/中", "1"}};
  const SharedContents shared = shareIdenticalContents(files);
  std::vector<std::string> compressed;
  for (const std::string& c : shared.contents)
    compressed.push_back(compressBrotli(c));
  std::ostringstream out;
  writeGperfInput(out, "myTable", files, shared, compressed);
  const std::string text = out.str();
  EXPECT_NE(text.find("\"/a\\042b\\134c\\077.txt\", 0\n"), std::string::npos)
      << text.substr(0, 800);
  EXPECT_NE(text.find("\"/\\344\\270\\255\", 2\n"), std::string::npos);
  EXPECT_NE(text.find("const FileTableData& myTable()"), std::string::npos);
  EXPECT_NE(
      text.find("&kContents[0]},\n    {std::string_view(\"/index.html\", 11), &kContents[1]}"),
      std::string::npos);

  std::ostringstream ignored;
  EXPECT_THROW(writeGperfInput(ignored, "not-an-identifier", files, shared, compressed),
               std::runtime_error);
  EXPECT_THROW(writeGperfInput(ignored, "1table", files, shared, compressed), std::runtime_error);
}

}  // namespace
}  // namespace lotto::file_table
