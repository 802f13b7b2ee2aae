#include "core/package_record.h"

#include <algorithm>
#include <charconv>

#include "core/limit_package.h"
#include "core/package_cost.h"
#include "core/smart_package.h"
#include "core/ticket_text.h"

namespace lotto {
namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

constexpr std::string_view kMagic = "lotto-package";
// Most items a list of choices may hold in the text: more than any zone has numbers.
constexpr std::size_t kMaxListItems = 64;

// --- the rules ---------------------------------------------------------------------------------

Result<bool> checkMain(const GameInfo& game, const std::vector<int>& list, std::string_view what) {
  if (list.size() > static_cast<std::size_t>(game.numbersCount)) {
    return Error{ErrorCode::kBadOption,
                 std::string(what) + " holds more numbers than the game has"};
  }
  return checkPicks({&list}, game.numbersCount, what);
}

Result<bool> checkZone2(const GameInfo& game, const std::vector<int>& list) {
  if (list.empty()) return true;
  if (!hasZone2(game)) {
    return Error{ErrorCode::kBadOption, "game " + std::string(game.code) + " has no second zone"};
  }
  return checkPicks({&list}, ZONE2_NUMBERS_COUNT, "second-zone");
}

Result<bool> checkZone2Choice(const GameInfo& game, std::optional<int> choice) {
  if (!choice) return true;
  if (!hasZone2(game)) {
    return Error{ErrorCode::kBadOption, "game " + std::string(game.code) + " has no second zone"};
  }
  if (*choice < 1 || *choice > ZONE2_NUMBERS_COUNT) {
    return Error{ErrorCode::kNumberOutOfRange,
                 "second-zone choice " + std::to_string(*choice) + " is outside 1..8"};
  }
  return true;
}

Error methodError(ErrorCode code, const PackageChoices& choices, const std::string& what) {
  return Error{code, std::string(methodName(choices)) + ": " + what};
}

// Runs the checks in order and stops at the first failure.
Result<bool> firstFailure(std::initializer_list<Result<bool>> checks) {
  for (const Result<bool>& check : checks) {
    if (!check) return check;
  }
  return true;
}

Result<bool> checkChoices(const GameInfo& game, const PackageChoices& choices, bool isSystem) {
  const bool fixedSize = !hasSubtype(game);
  auto systemAs = [&](bool expected) -> Result<bool> {
    if (isSystem == expected) return true;
    return methodError(ErrorCode::kBadOption, choices,
                       expected ? "the tickets must be system bets" : "the tickets are ordinary");
  };
  auto offered = [&](bool ok) -> Result<bool> {
    if (ok) return true;
    return methodError(ErrorCode::kNotOffered, choices,
                       "not offered for game " + std::string(game.code));
  };
  return std::visit(
      Overloaded{
          [&](const SystemChoices& c) {
            return firstFailure(
                {systemAs(true), checkMain(game, c.numbers, "main"), checkZone2(game, c.zone2)});
          },
          [&](const FullSetChoices& c) -> Result<bool> {
            const bool large = c.kind == FullSetKind::kLarge;
            Result<bool> ok = firstFailure({offered(fixedSize && (!large || hasZone2(game))),
                                            systemAs(c.kind != FullSetKind::kSmall),
                                            checkZone2Choice(game, c.zone2Choice)});
            if (!ok) return ok;
            const int least =
                c.kind == FullSetKind::kPlus ? game.selectCount + 1 : game.selectCount;
            const int most = c.kind == FullSetKind::kPlus ? game.selectCount + 3 : game.selectCount;
            if (c.ticketSize < least || c.ticketSize > most) {
              return methodError(ErrorCode::kBadOption, choices,
                                 "ticket size " + std::to_string(c.ticketSize));
            }
            if (large && c.zone2Choice) {
              return methodError(ErrorCode::kBadOption, choices,
                                 "大全餐 has no second-zone choice");
            }
            return true;
          },
          [&](const LimitChoices& c) -> Result<bool> {
            Result<bool> ok = firstFailure(
                {offered(fixedSize), systemAs(false), checkMain(game, c.required, "required"),
                 checkMain(game, c.candidates, "candidate"), checkZone2(game, c.zone2)});
            if (!ok) return ok;
            if (c.amount < 1 || c.amount > kMaxPackageAmount) {
              return methodError(ErrorCode::kBadOption, choices,
                                 "amount " + std::to_string(c.amount) + " is not 1..200000");
            }
            return true;
          },
          [&](const RotationChoices& c) {
            return firstFailure({offered(fixedSize), systemAs(false),
                                 checkMain(game, c.fixed, "fixed"), checkZone2(game, c.zone2)});
          },
          [&](const SmartChoices& c) -> Result<bool> {
            Result<bool> ok =
                firstFailure({offered(fixedSize), systemAs(false), checkMain(game, c.picks, "pick"),
                              checkZone2Choice(game, c.zone2)});
            if (!ok) return ok;
            // Exactly the guarantees the smart page offers for the game (中七保六 included).
            const std::vector<SmartGuarantee> guarantees = smartGuarantees(game);
            if (std::find(guarantees.begin(), guarantees.end(), c.guarantee) == guarantees.end()) {
              return methodError(ErrorCode::kBadOption, choices,
                                 "guarantee " + std::to_string(c.guarantee.hit) + "," +
                                     std::to_string(c.guarantee.guarantee));
            }
            if (c.randomZone2 && !hasZone2(game)) {
              return methodError(ErrorCode::kBadOption, choices, "no second zone to choose");
            }
            return true;
          },
          [&](const ColumnChoices& c) -> Result<bool> {
            Result<bool> ok = systemAs(false);
            if (!ok) return ok;
            if (c.columns.size() > kColumnCount) {
              return methodError(ErrorCode::kBadOption, choices, "more than 7 columns");
            }
            for (const std::vector<int>& column : c.columns) {
              ok = checkMain(game, column, "column");
              if (!ok) return ok;
            }
            return checkZone2(game, c.zone2);
          },
          [&](const TextChoices&) -> Result<bool> { return true; },
      },
      choices);
}

// --- the text ----------------------------------------------------------------------------------

std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes)
    crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string hex8(std::uint32_t value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4)
    out[static_cast<std::size_t>(i)] = digits[value & 0xF];
  return out;
}

std::string listText(const std::vector<int>& list) {
  if (list.empty()) return "-";
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

std::string optionalText(std::optional<int> value) {
  return value ? std::to_string(*value) : "-";
}

class RecordWriter {
 public:
  void line(std::string_view key, std::string_view value) {
    text_.append(key).append(" ").append(value).append("\n");
  }
  void line(std::string_view key, std::int64_t value) { line(key, std::to_string(value)); }
  void line(std::string_view key, std::uint64_t value) { line(key, std::to_string(value)); }
  void line(std::string_view key, int value) { line(key, std::to_string(value)); }
  void flag(std::string_view key, bool value) { line(key, value ? "yes" : "no"); }

  std::string finish() && {
    line("crc32", hex8(crc32(text_)));
    return std::move(text_);
  }

 private:
  std::string text_;
};

void writeChoices(RecordWriter& out, const PackageChoices& choices) {
  std::visit(Overloaded{
                 [&](const SystemChoices& c) {
                   out.line("numbers", listText(c.numbers));
                   out.line("zone2", listText(c.zone2));
                 },
                 [&](const FullSetChoices& c) {
                   out.line("ticket-size", c.ticketSize);
                   out.line("zone2-choice", optionalText(c.zone2Choice));
                 },
                 [&](const LimitChoices& c) {
                   out.line("amount", c.amount);
                   out.line("required", listText(c.required));
                   out.line("candidates", listText(c.candidates));
                   out.line("zone2", listText(c.zone2));
                 },
                 [&](const RotationChoices& c) {
                   out.line("fixed", listText(c.fixed));
                   out.line("zone2", listText(c.zone2));
                 },
                 [&](const SmartChoices& c) {
                   out.line("picks", listText(c.picks));
                   out.line("hit", c.guarantee.hit);
                   out.line("guarantee", c.guarantee.guarantee);
                   out.flag("random-zone2", c.randomZone2);
                   out.line("zone2-choice", optionalText(c.zone2));
                 },
                 [&](const ColumnChoices& c) {
                   out.line("columns", static_cast<int>(c.columns.size()));
                   for (const std::vector<int>& column : c.columns)
                     out.line("column", listText(column));
                   std::vector<int> banker;
                   for (std::size_t i = 0; i < c.banker.size(); ++i) {
                     if (c.banker[i]) banker.push_back(static_cast<int>(i) + 1);
                   }
                   out.line("banker", listText(banker));
                   out.line("zone2-mode", zone2ModeName(c.zone2Mode));
                   out.line("zone2", listText(c.zone2));
                 },
                 [&](const TextChoices&) {},
             },
             choices);
}

// Reads the lines of one record in order. Any fault throws LottoError kDamagedRecord naming the
// line; readPackageRecord turns it into its Result.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  // The value of the next line, which must have this key.
  std::string_view value(std::string_view key) {
    ++line_;
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) fail("missing line \"" + std::string(key) + "\"");
    const std::string_view whole = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (whole.size() <= key.size() || whole.substr(0, key.size()) != key ||
        whole[key.size()] != ' ') {
      fail("expected \"" + std::string(key) + "\"");
    }
    return whole.substr(key.size() + 1);
  }

  std::uint64_t count(std::string_view key, std::uint64_t max) { return number(value(key), max); }

  int integer(std::string_view key, int max) {
    return static_cast<int>(count(key, static_cast<std::uint64_t>(max)));
  }

  std::optional<int> optionalInteger(std::string_view key, int max) {
    const std::string_view v = value(key);
    if (v == "-") return std::nullopt;
    return static_cast<int>(number(v, static_cast<std::uint64_t>(max)));
  }

  bool flag(std::string_view key) {
    const std::string_view v = value(key);
    if (v != "yes" && v != "no") fail("expected yes or no");
    return v == "yes";
  }

  std::vector<int> list(std::string_view key) {
    std::string_view rest = value(key);
    std::vector<int> out;
    if (rest == "-") return out;
    while (true) {
      if (out.size() == kMaxListItems) fail("too many numbers");
      const std::size_t comma = rest.find(',');
      out.push_back(static_cast<int>(number(rest.substr(0, comma), 99)));
      if (comma == std::string_view::npos) return out;
      rest.remove_prefix(comma + 1);
    }
  }

  bool atEnd() const noexcept { return pos_ == text_.size(); }

  [[noreturn]] void fail(const std::string& what) const {
    throw LottoError(ErrorCode::kDamagedRecord,
                     "record line " + std::to_string(line_) + ": " + what);
  }

 private:
  // A plain decimal: digits only, no leading zero, at most `max`.
  std::uint64_t number(std::string_view digits, std::uint64_t max) const {
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0')) {
      fail("expected a number");
    }
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size()) fail("expected a number");
    if (n > max) fail("number " + std::string(digits) + " is too large");
    return n;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

PackageChoices readChoices(RecordReader& in, std::string_view method) {
  if (method == "system") {
    std::vector<int> numbers = in.list("numbers");
    return SystemChoices{std::move(numbers), in.list("zone2")};
  }
  if (method == "fullSmall" || method == "fullLarge" || method == "fullPlus") {
    const FullSetKind kind = method == "fullSmall"   ? FullSetKind::kSmall
                             : method == "fullLarge" ? FullSetKind::kLarge
                                                     : FullSetKind::kPlus;
    const int size = in.integer("ticket-size", 99);
    return FullSetChoices{kind, size, in.optionalInteger("zone2-choice", 99)};
  }
  if (method == "limit") {
    LimitChoices c;
    c.amount = static_cast<std::int64_t>(
        in.count("amount", static_cast<std::uint64_t>(kMaxPackageAmount)));
    c.required = in.list("required");
    c.candidates = in.list("candidates");
    c.zone2 = in.list("zone2");
    return c;
  }
  if (method == "rotation") {
    std::vector<int> fixed = in.list("fixed");
    return RotationChoices{std::move(fixed), in.list("zone2")};
  }
  if (method == "smart") {
    SmartChoices c;
    c.picks = in.list("picks");
    c.guarantee.hit = in.integer("hit", 99);
    c.guarantee.guarantee = in.integer("guarantee", 99);
    c.randomZone2 = in.flag("random-zone2");
    c.zone2 = in.optionalInteger("zone2-choice", 99);
    return c;
  }
  if (method == "column") {
    ColumnChoices c;
    const int columns = in.integer("columns", static_cast<int>(kColumnCount));
    for (int i = 0; i < columns; ++i)
      c.columns.push_back(in.list("column"));
    for (int b : in.list("banker")) {
      if (b < 1 || b > static_cast<int>(kBankerColumnCount)) {
        in.fail("banker column " + std::to_string(b));
      }
      c.banker[static_cast<std::size_t>(b - 1)] = true;
    }
    const std::optional<Zone2Mode> mode = parseZone2Mode(in.value("zone2-mode"));
    if (!mode) in.fail("unknown second-zone mode");
    c.zone2Mode = *mode;
    c.zone2 = in.list("zone2");
    return c;
  }
  if (method != "text") in.fail("unknown method \"" + std::string(method) + "\"");
  return TextChoices{};
}

// The fields of a record whose checksum matched, in their order.
PackageRecord readFields(std::string_view body) {
  RecordReader in(body);
  if (in.integer(kMagic, kPackageRecordVersion) != kPackageRecordVersion) {
    in.fail("unknown version");
  }
  PackageRecord r;
  r.createdAt =
      static_cast<std::int64_t>(in.count("created", static_cast<std::uint64_t>(kMaxCreatedAt)));
  r.game = findGame(in.value("game"));
  if (r.game == nullptr) in.fail("unknown game");
  const std::string_view method = in.value("method");
  r.multiperiod = in.integer("periods", kMaxMultiperiod);
  r.multiplier = in.optionalInteger("multiplier", kMaxMultiplier);
  r.subtype = in.optionalInteger("subtype", kMaxSubtype);
  r.isSystem = in.flag("system");
  r.choices = readChoices(in, method);
  r.ticketCount = in.count("count", UINT64_MAX);
  r.totalCost = in.count("cost", UINT64_MAX);
  const std::string_view tickets = in.value("tickets");
  if (!in.atEnd()) in.fail("unexpected line after the tickets");

  const Result<int> size = ticketSize(*r.game, r.subtype);
  if (!size) throw LottoError(ErrorCode::kDamagedRecord, "record: " + size.error().message);
  Result<std::vector<Draw>> draws =
      parseLottoData(*r.game, *size, tickets, r.isSystem ? DrawKind::kSystem : DrawKind::kOrdinary,
                     kMaxRecordDraws);
  if (!draws) {
    throw LottoError(ErrorCode::kDamagedRecord, "record tickets: " + draws.error().message);
  }
  r.draws = std::move(draws).value();
  return r;
}

}  // namespace

std::string_view methodName(const PackageChoices& choices) noexcept {
  return std::visit(Overloaded{
                        [](const SystemChoices&) { return std::string_view("system"); },
                        [](const FullSetChoices& c) {
                          switch (c.kind) {
                            case FullSetKind::kSmall:
                              return std::string_view("fullSmall");
                            case FullSetKind::kLarge:
                              return std::string_view("fullLarge");
                            case FullSetKind::kPlus:
                              return std::string_view("fullPlus");
                          }
                          return std::string_view("fullSmall");
                        },
                        [](const LimitChoices&) { return std::string_view("limit"); },
                        [](const RotationChoices&) { return std::string_view("rotation"); },
                        [](const SmartChoices&) { return std::string_view("smart"); },
                        [](const ColumnChoices&) { return std::string_view("column"); },
                        [](const TextChoices&) { return std::string_view("text"); },
                    },
                    choices);
}

Result<bool> checkPackageRecord(const PackageRecord& r) {
  if (r.game == nullptr) return Error{ErrorCode::kUnknownGame, "no game given"};
  const GameInfo& game = *r.game;
  Result<bool> ok = checkOptions(game, r.multiperiod, r.multiplier, r.subtype);
  if (!ok) return ok;
  ok = checkChoices(game, r.choices, r.isSystem);
  if (!ok) return ok;
  if (r.draws.empty()) return Error{ErrorCode::kInvalidArgument, "a record holds no tickets"};
  if (r.draws.size() > kMaxRecordDraws) {
    return Error{ErrorCode::kTooManyTickets,
                 "more than " + std::to_string(kMaxRecordDraws) + " tickets in a record"};
  }
  ok = checkDraws(game, *ticketSize(game, r.subtype), r.draws,
                  r.isSystem ? DrawKind::kSystem : DrawKind::kOrdinary);
  if (!ok) return ok;
  Result<std::uint64_t> count = getExpandedDrawCount(game, r.subtype, r.draws, r.isSystem);
  if (!count) return count.error();
  if (*count != r.ticketCount) {
    return Error{ErrorCode::kInvalidArgument, "ticket count " + std::to_string(r.ticketCount) +
                                                  " where the tickets make " +
                                                  std::to_string(*count)};
  }
  Result<std::uint64_t> cost = getTotalCost(game, r.multiperiod, r.multiplier, *count);
  if (!cost) return cost.error();
  if (*cost != r.totalCost) {
    return Error{
        ErrorCode::kInvalidArgument,
        "cost " + std::to_string(r.totalCost) + " where the tickets cost " + std::to_string(*cost)};
  }
  if (r.createdAt < 0 || r.createdAt > kMaxCreatedAt) {
    return Error{ErrorCode::kInvalidArgument,
                 "creation time " + std::to_string(r.createdAt) + " is out of range"};
  }
  return true;
}

Result<PackageRecord> makePackageRecord(const GameInfo& game, PackageChoices choices,
                                        int multiperiod, std::optional<int> multiplier,
                                        std::optional<int> subtype, bool isSystem,
                                        std::vector<Draw> draws, std::int64_t createdAt) {
  PackageRecord record{&game,    std::move(choices), multiperiod, multiplier, subtype,
                       isSystem, std::move(draws),   0,           0,          createdAt};
  // Count and cost come after the checks that make them meaningful.
  Result<bool> ok = checkOptions(game, multiperiod, multiplier, subtype);
  if (!ok) return ok.error();
  if (Result<std::uint64_t> count = getExpandedDrawCount(game, subtype, record.draws, isSystem)) {
    record.ticketCount = *count;
    if (Result<std::uint64_t> cost = getTotalCost(game, multiperiod, multiplier, *count)) {
      record.totalCost = *cost;
    }
  }
  ok = checkPackageRecord(record);
  if (!ok) return ok.error();
  return record;
}

Result<std::string> writePackageRecord(const PackageRecord& r) {
  Result<bool> ok = checkPackageRecord(r);
  if (!ok) return ok.error();
  RecordWriter out;
  out.line(kMagic, kPackageRecordVersion);
  out.line("created", r.createdAt);
  out.line("game", r.game->code);
  out.line("method", methodName(r.choices));
  out.line("periods", r.multiperiod);
  out.line("multiplier", optionalText(r.multiplier));
  out.line("subtype", optionalText(r.subtype));
  out.flag("system", r.isSystem);
  writeChoices(out, r.choices);
  out.line("count", r.ticketCount);
  out.line("cost", r.totalCost);
  out.line("tickets", stringifyDraws(r.draws));
  return std::move(out).finish();
}

Result<PackageRecord> readPackageRecord(std::string_view text) {
  // The first line decides between a newer version and damage, before anything else is trusted.
  const std::string_view first = text.substr(0, std::min(text.find('\n'), text.size()));
  if (first.size() > kMagic.size() && first.substr(0, kMagic.size()) == kMagic &&
      first[kMagic.size()] == ' ') {
    const std::string_view version = first.substr(kMagic.size() + 1);
    int v = 0;
    const auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), v);
    if (ec == std::errc() && end == version.data() + version.size() && version[0] != '0' &&
        v > kPackageRecordVersion) {
      return Error{ErrorCode::kNewerRecordVersion, "record version " + std::string(version) +
                                                       " is newer than " +
                                                       std::to_string(kPackageRecordVersion)};
    }
  }
  if (text.size() > kMaxRecordBytes) {
    return Error{ErrorCode::kDamagedRecord,
                 "record longer than " + std::to_string(kMaxRecordBytes) + " bytes"};
  }

  // The checksum line closes the record and covers every byte before it.
  constexpr std::string_view kCrcKey = "crc32 ";
  constexpr std::size_t kCrcLine = kCrcKey.size() + 8 + 1;
  if (text.size() <= kCrcLine || text.back() != '\n' ||
      text.substr(text.size() - kCrcLine, kCrcKey.size()) != kCrcKey ||
      text[text.size() - kCrcLine - 1] != '\n') {
    return Error{ErrorCode::kDamagedRecord, "record does not end in its checksum line"};
  }
  const std::string_view body = text.substr(0, text.size() - kCrcLine);
  if (text.substr(text.size() - 9, 8) != hex8(crc32(body))) {
    return Error{ErrorCode::kDamagedRecord, "record checksum does not match"};
  }

  Result<PackageRecord> record = catchLottoError([&] { return readFields(body); });
  if (!record) return record;
  const Result<bool> ok = checkPackageRecord(*record);
  if (!ok) return Error{ErrorCode::kDamagedRecord, "record: " + ok.error().message};
  return record;
}

}  // namespace lotto
