#include "src/installation_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lotto::host {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

class InstallationSettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("host_settings_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path file() const { return folder_ / "zq48" / "zq48_lotto_dealer" / "settings.json"; }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  int randomCalls_ = 0;
  SecureRandomFill fixedRandom_ = [this](std::array<std::uint8_t, 48>& bytes) {
    ++randomCalls_;
    bytes.fill(0xAB);
  };
};

TEST_F(InstallationSettingsFile, CreatesAPrivateFileWithFreshSecretsWhenMissing) {
  const HostResult<InstallationSettings> created =
      loadOrCreateInstallationSettings(file(), fixedRandom_);
  ASSERT_TRUE(created.ok()) << created.error().message;
  EXPECT_EQ(randomCalls_, 1);
  EXPECT_EQ(created.value().apiUrl, "http://127.0.0.1:48480/qrcodeapi");
  EXPECT_EQ(created.value().accessToken, repeated("ab", 32));
  EXPECT_EQ(created.value().bodyKey, repeated("ab", 16));
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(read(file()), serialiseInstallationSettings(created.value()));
#ifndef _WIN32
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(file().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
}

TEST_F(InstallationSettingsFile, ReadsAnExistingFileBackWithoutNewSecrets) {
  ASSERT_TRUE(loadOrCreateInstallationSettings(file(), fixedRandom_).ok());
  std::ofstream(file(), std::ios::trunc)
      << R"({"apiUrl":"https://qr.example.com/qrcodeapi","accessToken":"0123456789abcdef0123",)"
         R"("bodyKey":"ffeeddccbbaa99887766554433221100","printUrl":"https://www.example.com/p.php",)"
         R"("comment":"edited by the shop"})";
  const HostResult<InstallationSettings> read =
      loadOrCreateInstallationSettings(file(), fixedRandom_);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(randomCalls_, 1) << "an existing file keeps its secrets";
  EXPECT_EQ(read.value().apiUrl, "https://qr.example.com/qrcodeapi");
  EXPECT_EQ(read.value().accessToken, "0123456789abcdef0123");
  EXPECT_EQ(read.value().bodyKey, "ffeeddccbbaa99887766554433221100");
  EXPECT_EQ(read.value().printUrl, "https://www.example.com/p.php");
}

TEST_F(InstallationSettingsFile, ReportsABrokenFileAndLeavesItAlone) {
  fs::create_directories(file().parent_path());
  std::ofstream(file()) << "{\"apiUrl\": \"https://qr.example.com/qrcodeapi\",";
  const HostResult<InstallationSettings> result =
      loadOrCreateInstallationSettings(file(), fixedRandom_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, HostErrorCode::kSettingsMalformed);
  EXPECT_NE(result.error().message.find(file().string()), std::string::npos)
      << result.error().message;
  EXPECT_NE(result.error().message.find("not valid JSON"), std::string::npos)
      << result.error().message;
  EXPECT_EQ(randomCalls_, 0);
  EXPECT_EQ(read(file()), "{\"apiUrl\": \"https://qr.example.com/qrcodeapi\",");
}

TEST_F(InstallationSettingsFile, ReportsAFolderThatCannotBeCreated) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "zq48") << "a file where the folder should be";
  const HostResult<InstallationSettings> result =
      loadOrCreateInstallationSettings(file(), fixedRandom_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, HostErrorCode::kSettingsUnreadable);
  EXPECT_NE(result.error().message.find("cannot create the folder"), std::string::npos)
      << result.error().message;
}

}  // namespace
}  // namespace lotto::host
