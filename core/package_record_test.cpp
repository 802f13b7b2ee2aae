#include "core/package_record.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/full_set_package.h"
#include "core/limit_package.h"
#include "core/list_ops.h"
#include "core/system_package.h"

namespace lotto {
namespace {

const GameInfo& game(const char* code) {
  return *findGame(code);
}

// An independent CRC-32 (bitwise, IEEE), to seal texts that a test edits on purpose.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Replaces the checksum line of an edited record so that only the edit is wrong.
std::string reseal(std::string text) {
  const std::size_t crc = text.rfind("crc32 ");
  text.erase(crc);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", crc32(text));
  return text + "crc32 " + digits + "\n";
}

std::string replaceLine(const std::string& text, const std::string& from, const std::string& to) {
  std::string out = text;
  const std::size_t at = out.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  out.replace(at, from.size(), to);
  return out;
}

constexpr std::int64_t kTime = 1'765'962'000'123;  // 2025-12-17T09:00:00.123Z

struct Sample {
  const char* name;
  Result<PackageRecord> record;
};

// One record per method, from the real generators where they take no wheel.
std::vector<Sample> samples() {
  Rng rng(18);
  std::vector<Sample> out;
  const std::vector<Draw> system638 =
      *genPackageSystem({&game("638"), std::nullopt, {1, 5, 12, 23, 34, 38, 7}, {2, 8}});
  out.push_back({"威力彩 system",
                 makePackageRecord(game("638"), SystemChoices{{1, 5, 12, 23, 34, 38, 7}, {2, 8}}, 3,
                                   std::nullopt, std::nullopt, true, system638, kTime)});
  const std::vector<Draw> system6492 = *genPackageSystem({&game("6492"), 3, {1, 2, 3, 4, 49}, {}});
  out.push_back({"49樂合彩 三合 system, 4倍",
                 makePackageRecord(game("6492"), SystemChoices{{1, 2, 3, 4, 49}, {}}, 2, 4, 3, true,
                                   system6492, kTime)});
  out.push_back(
      {"大樂透 小全餐",
       makePackageRecord(game("649"), FullSetChoices{FullSetKind::kSmall, 6, std::nullopt}, 1,
                         std::nullopt, std::nullopt, false,
                         *generatePackageAllDraws(rng, {&game("649"), 6, false, std::nullopt}),
                         kTime)});
  out.push_back({"威力彩 大全餐",
                 makePackageRecord(
                     game("638"), FullSetChoices{FullSetKind::kLarge, 6, std::nullopt}, 1,
                     std::nullopt, std::nullopt, true,
                     *generatePackageAllDraws(rng, {&game("638"), 6, true, std::nullopt}), kTime)});
  out.push_back(
      {"威力彩 8連碰, second zone 3",
       makePackageRecord(game("638"), FullSetChoices{FullSetKind::kPlus, 8, 3}, 10, std::nullopt,
                         std::nullopt, true,
                         *generatePackageAllDraws(rng, {&game("638"), 8, false, 3}), kTime)});
  const LimitRequest limit{&game("539"), 1000, 2, {7}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}, {}};
  out.push_back({"今彩539 limit",
                 makePackageRecord(
                     game("539"), LimitChoices{1000, {7}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}, {}}, 2,
                     std::nullopt, std::nullopt, false, *genPackageLimit(rng, limit), kTime)});
  out.push_back({"大樂透 rotation",
                 makePackageRecord(
                     game("649"), RotationChoices{{1, 2}, {}}, 1, std::nullopt, std::nullopt, false,
                     *genPackageAllWithRequired(rng, {&game("649"), {1, 2}, {}}), kTime)});
  out.push_back(
      {"威力彩 smart",
       makePackageRecord(
           game("638"), SmartChoices{{1, 2, 3, 4, 5, 6, 7}, {5, 4}, true, std::nullopt}, 1,
           std::nullopt, std::nullopt, false,
           {{{1, 2, 3, 4, 5, 6}, std::vector<int>{8}}, {{1, 2, 3, 4, 5, 7}, std::vector<int>{1}}},
           kTime)});
  ColumnChoices columns{
      {{1, 2}, {3}, {}, {4, 5}}, {true, false, false}, Zone2Mode::kExtraGroup, {}};
  out.push_back({"39樂合彩 二合 columns",
                 makePackageRecord(game("5392"), columns, 1, std::nullopt, 2, false,
                                   {{{1, 3}, std::nullopt}, {{2, 3}, std::nullopt}}, kTime)});
  out.push_back({"大樂透 pasted system text",
                 makePackageRecord(game("649"), TextChoices{}, 1, std::nullopt, std::nullopt, true,
                                   {{rangeInclusive(34, 49), std::nullopt}}, 0)});
  out.push_back({"大樂透 smart 中七保六",
                 makePackageRecord(game("649"),
                                   SmartChoices{rangeInclusive(1, 25), {7, 6}, false, std::nullopt},
                                   1, std::nullopt, std::nullopt, false,
                                   {{{1, 2, 3, 4, 5, 6}, std::nullopt}}, kTime)});
  return out;
}

TEST(PackageRecord, MadeRecordsCountAndPrice) {
  for (const Sample& s : samples()) {
    ASSERT_TRUE(s.record.ok()) << s.name << ": " << s.record.error().message;
  }
  const std::vector<Sample> all = samples();
  EXPECT_EQ(all[0].record->ticketCount, 14u);    // C(7,6) × 2
  EXPECT_EQ(all[0].record->totalCost, 4200u);    // × NT$100 × 3 periods
  EXPECT_EQ(all[1].record->ticketCount, 10u);    // C(5,3)
  EXPECT_EQ(all[1].record->totalCost, 2000u);    // × NT$25 × 2 periods × 4
  EXPECT_EQ(all[3].record->ticketCount, 56u);    // 7 tickets × 8 second-zone numbers
  EXPECT_EQ(all[9].record->ticketCount, 8008u);  // C(16,6)
}

TEST(PackageRecord, RoundTripsEveryMethod) {
  for (const Sample& s : samples()) {
    ASSERT_TRUE(s.record.ok()) << s.name << ": " << s.record.error().message;
    const Result<std::string> text = writePackageRecord(*s.record);
    ASSERT_TRUE(text.ok()) << s.name << ": " << text.error().message;
    const Result<PackageRecord> back = readPackageRecord(*text);
    ASSERT_TRUE(back.ok()) << s.name << ": " << back.error().message << "\n" << *text;
    EXPECT_EQ(*back, *s.record) << s.name;
    EXPECT_EQ(*writePackageRecord(*back), *text) << s.name;
  }
}

// The format itself, pinned by one record written out in full.
TEST(PackageRecord, TextOfAColumnRecord) {
  const PackageRecord record = *samples()[8].record;
  const std::string body =
      "lotto-package 1\n"
      "created 1765962000123\n"
      "game 5392\n"
      "method column\n"
      "periods 1\n"
      "multiplier -\n"
      "subtype 2\n"
      "system no\n"
      "columns 4\n"
      "column 1,2\n"
      "column 3\n"
      "column -\n"
      "column 4,5\n"
      "banker 1\n"
      "zone2-mode extraGroup\n"
      "zone2 -\n"
      "count 2\n"
      "cost 50\n"
      "tickets 0103,0203\n";
  EXPECT_EQ(*writePackageRecord(record), reseal(body + "crc32 00000000\n"));
  EXPECT_EQ(crc32("123456789"), 0xcbf43926u) << "the test's own CRC";
}

TEST(PackageRecord, WritingRefusesABrokenRecord) {
  const PackageRecord good = *samples()[0].record;  // 威力彩 system
  struct Case {
    const char* name;
    void (*edit)(PackageRecord&);
    ErrorCode error;
  };
  const Case cases[] = {
      {"no game", [](PackageRecord& r) { r.game = nullptr; }, ErrorCode::kUnknownGame},
      {"periods 11", [](PackageRecord& r) { r.multiperiod = 11; }, ErrorCode::kBadOption},
      {"a multiplier for 威力彩", [](PackageRecord& r) { r.multiplier = 2; },
       ErrorCode::kBadOption},
      {"a count that is not the tickets'", [](PackageRecord& r) { r.ticketCount = 13; },
       ErrorCode::kInvalidArgument},
      {"a cost that is not the tickets'", [](PackageRecord& r) { r.totalCost += 100; },
       ErrorCode::kInvalidArgument},
      {"no tickets", [](PackageRecord& r) { r.draws.clear(); }, ErrorCode::kInvalidArgument},
      {"a ticket out of range", [](PackageRecord& r) { r.draws[0].numbers[0] = 39; },
       ErrorCode::kNumberOutOfRange},
      {"system tickets called ordinary", [](PackageRecord& r) { r.isSystem = false; },
       ErrorCode::kBadOption},
      {"a time before 1970", [](PackageRecord& r) { r.createdAt = -1; },
       ErrorCode::kInvalidArgument},
      {"a time after 9999", [](PackageRecord& r) { r.createdAt = kMaxCreatedAt + 1; },
       ErrorCode::kInvalidArgument},
      {"a pick twice",
       [](PackageRecord& r) {
         std::get<SystemChoices>(r.choices).numbers = {3, 3};
       },
       ErrorCode::kDuplicateNumber},
      {"second zone 9", [](PackageRecord& r) { std::get<SystemChoices>(r.choices).zone2 = {9}; },
       ErrorCode::kNumberOutOfRange},
      {"smart for 49樂合彩",
       [](PackageRecord& r) {
         r.game = findGame("6492");
         r.subtype = 2;
         r.choices = SmartChoices{{1, 2, 3}, {3, 3}, false, std::nullopt};
       },
       ErrorCode::kNotOffered},
      {"大全餐 for 大樂透",
       [](PackageRecord& r) {
         r.game = findGame("649");
         r.choices = FullSetChoices{FullSetKind::kLarge, 6, std::nullopt};
       },
       ErrorCode::kNotOffered},
      {"a limit amount above 200,000",
       [](PackageRecord& r) {
         r.isSystem = false;
         r.choices = LimitChoices{200001, {}, {1, 2, 3, 4, 5, 6, 7}, {1}};
       },
       ErrorCode::kBadOption},
      {"a guarantee above the hit",
       [](PackageRecord& r) {
         r.isSystem = false;
         r.choices = SmartChoices{{1, 2, 3, 4, 5, 6, 7}, {4, 5}, false, 1};
       },
       ErrorCode::kBadOption},
      {"a guarantee the game does not offer (威力彩 has no 中七保六)",
       [](PackageRecord& r) {
         r.isSystem = false;
         r.choices = SmartChoices{{1, 2, 3, 4, 5, 6, 7, 8}, {7, 6}, false, 1};
       },
       ErrorCode::kBadOption},
      {"eight columns",
       [](PackageRecord& r) {
         r.isSystem = false;
         r.choices = ColumnChoices{std::vector<std::vector<int>>(8), {}, Zone2Mode::kRandom, {}};
       },
       ErrorCode::kBadOption},
  };
  for (const Case& c : cases) {
    PackageRecord broken = good;
    c.edit(broken);
    const Result<std::string> text = writePackageRecord(broken);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error().code, c.error) << c.name << ": " << text.error().message;
  }
}

// Every prefix of a record, and every single changed byte, is refused as damaged.
TEST(PackageRecord, EveryCutAndEveryChangedByteIsDamage) {
  const std::string text = *writePackageRecord(*samples()[1].record);
  for (std::size_t length = 0; length < text.size(); ++length) {
    const Result<PackageRecord> cut = readPackageRecord(std::string_view(text).substr(0, length));
    ASSERT_FALSE(cut.ok()) << "cut to " << length << " bytes";
    EXPECT_EQ(cut.error().code, ErrorCode::kDamagedRecord) << "cut to " << length << " bytes";
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string changed = text;
      changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) ^ flip);
      const Result<PackageRecord> read = readPackageRecord(changed);
      ASSERT_FALSE(read.ok()) << "byte " << at << " ^ " << int{flip};
      EXPECT_EQ(read.error().code, ErrorCode::kDamagedRecord)
          << "byte " << at << " ^ " << int{flip} << ": " << read.error().message;
    }
  }
}

// Edits that keep a valid checksum are still caught by the record's own rules.
TEST(PackageRecord, SealedEditsAreDamage) {
  const std::string text = *writePackageRecord(*samples()[0].record);  // 威力彩 system, 3 periods
  struct Case {
    const char* name;
    std::string edited;
  };
  const Case cases[] = {
      {"count", replaceLine(text, "count 14\n", "count 15\n")},
      {"cost", replaceLine(text, "cost 4200\n", "cost 1\n")},
      {"periods", replaceLine(text, "periods 3\n", "periods 1\n")},
      {"periods 0", replaceLine(text, "periods 3\n", "periods 0\n")},
      {"periods with a leading zero", replaceLine(text, "periods 3\n", "periods 03\n")},
      {"a signed number", replaceLine(text, "periods 3\n", "periods +3\n")},
      {"game", replaceLine(text, "game 638\n", "game 649\n")},
      {"unknown game", replaceLine(text, "game 638\n", "game 640\n")},
      {"unknown method", replaceLine(text, "method system\n", "method lucky\n")},
      {"another method's lines", replaceLine(text, "method system\n", "method rotation\n")},
      {"system flag", replaceLine(text, "system yes\n", "system no\n")},
      {"system flag word", replaceLine(text, "system yes\n", "system true\n")},
      {"a line dropped", replaceLine(text, "multiplier -\n", "")},
      {"a line added", replaceLine(text, "cost 4200\n", "cost 4200\nnote hi\n")},
      {"a ticket number", replaceLine(text, "tickets 01", "tickets 39")},
      {"a ticket cut", replaceLine(text, "-0208\n", "-02\n")},
      {"a second-zone pick", replaceLine(text, "zone2 2,8\n", "zone2 2,9\n")},
      {"a key in capitals", replaceLine(text, "game 638\n", "Game 638\n")},
      {"two spaces", replaceLine(text, "game 638\n", "game  638\n")},
      {"CRLF line ends", replaceLine(text, "game 638\n", "game 638\r\n")},
      {"version 0", replaceLine(text, "lotto-package 1\n", "lotto-package 0\n")},
      {"version 01", replaceLine(text, "lotto-package 1\n", "lotto-package 01\n")},
      {"another magic", replaceLine(text, "lotto-package 1\n", "lotto-history 1\n")},
  };
  for (const Case& c : cases) {
    const Result<PackageRecord> read = readPackageRecord(reseal(c.edited));
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error().code, ErrorCode::kDamagedRecord)
        << c.name << ": " << read.error().message;
  }
  EXPECT_EQ(readPackageRecord(text + "x").error().code, ErrorCode::kDamagedRecord);
  EXPECT_EQ(readPackageRecord(text + text).error().code, ErrorCode::kDamagedRecord);
  EXPECT_EQ(readPackageRecord(std::string(kMaxRecordBytes + 1, '\n')).error().code,
            ErrorCode::kDamagedRecord);
}

TEST(PackageRecord, NewerVersionIsToldApartFromDamage) {
  const std::string text = *writePackageRecord(*samples()[0].record);
  const std::string cases[] = {
      replaceLine(text, "lotto-package 1\n", "lotto-package 2\n"),
      "lotto-package 2\nanything a later version writes",
      "lotto-package 17",
  };
  for (const std::string& newer : cases) {
    const Result<PackageRecord> read = readPackageRecord(newer);
    ASSERT_FALSE(read.ok()) << newer;
    EXPECT_EQ(read.error().code, ErrorCode::kNewerRecordVersion) << newer;
  }
}

TEST(PackageRecord, MethodNames) {
  const std::pair<PackageChoices, std::string_view> cases[] = {
      {SystemChoices{}, "system"},
      {FullSetChoices{FullSetKind::kSmall, 6, {}}, "fullSmall"},
      {FullSetChoices{FullSetKind::kLarge, 6, {}}, "fullLarge"},
      {FullSetChoices{FullSetKind::kPlus, 7, {}}, "fullPlus"},
      {LimitChoices{}, "limit"},
      {RotationChoices{}, "rotation"},
      {SmartChoices{}, "smart"},
      {ColumnChoices{}, "column"},
      {TextChoices{}, "text"},
  };
  for (const auto& [choices, name] : cases)
    EXPECT_EQ(methodName(choices), name);
}

}  // namespace
}  // namespace lotto
