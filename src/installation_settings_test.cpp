#include "src/installation_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace lotto::host {
namespace {

std::array<std::uint8_t, 48> countingBytes() {
  std::array<std::uint8_t, 48> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  return bytes;
}

const std::string kToken(64, 'a');
const std::string kKey = "00112233445566778899aabbccddeeff";

std::string settingsJson(const std::string& apiUrl, const std::string& token,
                         const std::string& key, const std::string& printUrl) {
  return R"({"apiUrl":")" + apiUrl + R"(","accessToken":")" + token + R"(","bodyKey":")" + key +
         R"(","printUrl":")" + printUrl + R"("})";
}

TEST(InstallationSettings, FreshSettingsPointAtTheLocalReferenceService) {
  const InstallationSettings settings = referenceServiceSettings(countingBytes());
  EXPECT_EQ(settings.apiUrl, "http://127.0.0.1:48480/qrcodeapi");
  EXPECT_EQ(settings.printUrl,
            "http://127.0.0.1:48480/wp-content/plugins/zq48-lottoQRCode/getQRCode_V4.php");
  EXPECT_EQ(settings.accessToken.substr(0, 8), "00070e15");  // bytes 0, 7, 14, 21
  EXPECT_EQ(settings.accessToken.size(), 64u);
  EXPECT_EQ(settings.bodyKey.substr(0, 4), "e0e7");  // bytes 32 and 33: 224, 231
  EXPECT_EQ(settings.bodyKey.size(), 32u);
}

TEST(InstallationSettings, SerialisedSettingsParseBackUnchanged) {
  const InstallationSettings settings = referenceServiceSettings(countingBytes());
  const std::string text = serialiseInstallationSettings(settings);
  const HostResult<InstallationSettings> back = parseInstallationSettings(text, "settings.json");
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value().apiUrl, settings.apiUrl);
  EXPECT_EQ(back.value().accessToken, settings.accessToken);
  EXPECT_EQ(back.value().bodyKey, settings.bodyKey);
  EXPECT_EQ(back.value().printUrl, settings.printUrl);
  EXPECT_LT(text.find("\"apiUrl\""), text.find("\"accessToken\""));
  EXPECT_LT(text.find("\"bodyKey\""), text.find("\"printUrl\""));
}

TEST(InstallationSettings, AcceptsDeploymentValues) {
  const std::string cases[] = {
      settingsJson("https://lotto.example.com/qrcodeapi", kToken, kKey,
                   "https://www.example.com/wp-content/plugins/zq48-lottoQRCode/getQRCode_V4.php"),
      settingsJson("http://localhost:8080/qrcodeapi", "abc.DEF-ghi_jkl~mn+/==", kKey,
                   "http://[::1]:8080/print/"),
      settingsJson("https://a.example:8443/qrcodeapi", kToken, "00112233445566778899AABBCCDDEEFF",
                   "http://127.0.0.2/p"),
  };
  for (const std::string& text : cases) {
    const HostResult<InstallationSettings> parsed = parseInstallationSettings(text, "s.json");
    EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error().message);
    if (parsed.ok()) {
      EXPECT_EQ(parsed.value().bodyKey, "00112233445566778899aabbccddeeff") << text;
    }
  }
}

struct Broken {
  const char* name;
  std::string text;
  std::string mentions;  // the part of the message that tells what is wrong
};

TEST(InstallationSettings, ReportsABrokenFileClearlyWithoutItsSecrets) {
  const std::string ok = "https://a.example/qrcodeapi";
  const Broken cases[] = {
      {"not JSON", "{\"apiUrl\": ", "not valid JSON"},
      {"empty file", "", "not valid JSON"},
      {"array", "[]", "one JSON object"},
      {"missing member", R"({"apiUrl":"https://a.example/qrcodeapi"})",
       "\"accessToken\" is missing"},
      {"member not text", R"({"apiUrl":1,"accessToken":"","bodyKey":"","printUrl":""})",
       "\"apiUrl\" must be text"},
      {"plain http to another host", settingsJson("http://a.example/qrcodeapi", kToken, kKey, ok),
       "\"apiUrl\" must use https"},
      {"trailing slash", settingsJson("https://a.example/qrcodeapi/", kToken, kKey, ok),
       "\"apiUrl\" must not end with /"},
      {"other scheme", settingsJson("ftp://a.example/qrcodeapi", kToken, kKey, ok),
       "\"apiUrl\" must start with https://"},
      {"user in address", settingsJson("https://u:p@a.example/qrcodeapi", kToken, kKey, ok),
       "\"apiUrl\" must name a host"},
      {"no host", settingsJson("https:///qrcodeapi", kToken, kKey, ok),
       "\"apiUrl\" must name a host"},
      {"space in address", settingsJson("https://a.example/qr code", kToken, kKey, ok),
       "\"apiUrl\" must not contain spaces"},
      {"print address over http", settingsJson(ok, kToken, kKey, "http://print.example/x"),
       "\"printUrl\" must use https"},
      {"short token", settingsJson(ok, "secret-short", kKey, ok),
       "\"accessToken\" must be 16 to 1024"},
      {"token with space", settingsJson(ok, "secret token 1234567", kKey, ok),
       "\"accessToken\" must be"},
      {"token with padding inside", settingsJson(ok, "abc=defghijklmnopqr", kKey, ok),
       "\"accessToken\" must be"},
      {"key too short", settingsJson(ok, kToken, "00112233", ok), "\"bodyKey\" must be exactly 32"},
      {"key not hex", settingsJson(ok, kToken, std::string(32, 'g'), ok),
       "\"bodyKey\" must be exactly 32"},
  };
  for (const Broken& c : cases) {
    const HostResult<InstallationSettings> parsed =
        parseInstallationSettings(c.text, "/home/u/.config/zq48/zq48_lotto_dealer/settings.json");
    ASSERT_FALSE(parsed.ok()) << c.name;
    const HostError& error = parsed.error();
    EXPECT_EQ(error.code, HostErrorCode::kSettingsMalformed) << c.name;
    EXPECT_NE(error.message.find("/home/u/.config/zq48/zq48_lotto_dealer/settings.json"),
              std::string::npos)
        << c.name << ": " << error.message;
    EXPECT_NE(error.message.find(c.mentions), std::string::npos) << c.name << ": " << error.message;
    EXPECT_EQ(error.message.find("secret"), std::string::npos) << c.name << ": " << error.message;
    EXPECT_EQ(error.message.find(kToken), std::string::npos) << c.name << ": " << error.message;
  }
}

}  // namespace
}  // namespace lotto::host
