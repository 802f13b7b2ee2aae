#include "src/bridge_command.h"

#include <gtest/gtest.h>

#include <string>

namespace lotto::host {
namespace {

TEST(ParseBridgeCommand, ReadsEveryCommandIntoItsRecord) {
  const HostResult<BridgeCommand> create = parseBridgeCommand(
      "create_window",
      R"({"label":"print_window_17","url":"blob:app://localhost/1","title":"星衡彩坊列印大樂透",)"
      R"("width":800,"height":600,"resizable":false,"extra":1})");
  ASSERT_TRUE(create.ok()) << create.error().message;
  const auto& window = std::get<CreateWindowArgs>(create.value());
  EXPECT_EQ(window.label, "print_window_17");
  EXPECT_EQ(window.url, "blob:app://localhost/1");
  EXPECT_EQ(window.title, "星衡彩坊列印大樂透");
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_FALSE(window.resizable);

  const HostResult<BridgeCommand> defaults =
      parseBridgeCommand("create_window", R"({"label":"w","url":"https://a.example/x"})");
  ASSERT_TRUE(defaults.ok());
  const auto& plain = std::get<CreateWindowArgs>(defaults.value());
  EXPECT_EQ(plain.title, "");
  EXPECT_EQ(plain.width, 800);
  EXPECT_EQ(plain.height, 600);
  EXPECT_TRUE(plain.resizable);

  const HostResult<BridgeCommand> listen = parseBridgeCommand(
      "listen",
      R"({"event":"window-created","target":{"kind":"WebviewWindow","label":"print_window_1"}})");
  ASSERT_TRUE(listen.ok());
  EXPECT_EQ(std::get<ListenArgs>(listen.value()).event, "window-created");
  EXPECT_EQ(std::get<ListenArgs>(listen.value()).targetLabel, "print_window_1");
  const HostResult<BridgeCommand> listenAny =
      parseBridgeCommand("listen", R"({"event":"ping","target":null})");
  ASSERT_TRUE(listenAny.ok());
  EXPECT_FALSE(std::get<ListenArgs>(listenAny.value()).targetLabel.has_value());

  const HostResult<BridgeCommand> unlisten =
      parseBridgeCommand("unlisten", R"({"event":"ping","listenerId":42})");
  ASSERT_TRUE(unlisten.ok());
  EXPECT_EQ(std::get<UnlistenArgs>(unlisten.value()).listenerId, 42u);

  const HostResult<BridgeCommand> emit =
      parseBridgeCommand("emit", R"({"event":"ping","payload":{"n":[1,2]}})");
  ASSERT_TRUE(emit.ok());
  EXPECT_EQ(std::get<EmitArgs>(emit.value()).payload, nlohmann::json::parse(R"({"n":[1,2]})"));
  const HostResult<BridgeCommand> emitBare = parseBridgeCommand("emit", R"({"event":"ping"})");
  ASSERT_TRUE(emitBare.ok());
  EXPECT_TRUE(std::get<EmitArgs>(emitBare.value()).payload.is_null());

  for (const char* target : {R"("main")", R"({"kind":"Window","label":"main"})"}) {
    const HostResult<BridgeCommand> emitTo = parseBridgeCommand(
        "emit_to", std::string(R"({"event":"ping","payload":3,"target":)") + target + "}");
    ASSERT_TRUE(emitTo.ok()) << target;
    EXPECT_EQ(std::get<EmitToArgs>(emitTo.value()).targetLabel, "main") << target;
    EXPECT_EQ(commandName(emitTo.value()), "emit_to");
  }

  const HostResult<BridgeCommand> open =
      parseBridgeCommand("open_external", R"({"url":"https://www.example.com"})");
  ASSERT_TRUE(open.ok());
  EXPECT_EQ(std::get<OpenExternalArgs>(open.value()).url, "https://www.example.com");
  EXPECT_EQ(commandName(open.value()), "open_external");
}

struct Refusal {
  const char* name;
  std::string command;
  std::string arguments;
  HostErrorCode expected;
};

TEST(ParseBridgeCommand, RefusesMalformedAndOversizeInput) {
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  const std::string huge =
      R"({"event":"ping","payload":")" + std::string(kMaxArgumentBytes, 'x') + "\"}";
  const Refusal cases[] = {
      {"unknown command", "read_file", "{}", HostErrorCode::kUnknownCommand},
      {"empty command", "", "{}", HostErrorCode::kUnknownCommand},
      {"command name case", "Create_Window", "{}", HostErrorCode::kUnknownCommand},
      {"not JSON", "listen", "{event:", HostErrorCode::kBadArguments},
      {"empty text", "listen", "", HostErrorCode::kBadArguments},
      {"array instead of object", "listen", "[]", HostErrorCode::kBadArguments},
      {"nested too deep", "emit", R"({"event":"e","payload":)" + deep + "}",
       HostErrorCode::kBadArguments},
      {"larger than 1 MiB", "emit", huge, HostErrorCode::kBadArguments},
      {"missing label", "create_window", R"({"url":"https://a.example/x"})",
       HostErrorCode::kBadArguments},
      {"label with space", "create_window", R"({"label":"a b","url":"https://a.example/x"})",
       HostErrorCode::kBadArguments},
      {"empty label", "create_window", R"({"label":"","url":"https://a.example/x"})",
       HostErrorCode::kBadArguments},
      {"label of 129 characters", "create_window",
       R"({"label":")" + std::string(129, 'a') + R"(","url":"https://a.example/x"})",
       HostErrorCode::kBadArguments},
      {"label as number", "create_window", R"({"label":5,"url":"https://a.example/x"})",
       HostErrorCode::kBadArguments},
      {"missing url", "create_window", R"({"label":"w"})", HostErrorCode::kBadArguments},
      {"width zero", "create_window", R"({"label":"w","url":"u","width":0})",
       HostErrorCode::kBadArguments},
      {"width fractional", "create_window", R"({"label":"w","url":"u","width":800.5})",
       HostErrorCode::kBadArguments},
      {"height too large", "create_window", R"({"label":"w","url":"u","height":16385})",
       HostErrorCode::kBadArguments},
      {"height as text", "create_window", R"({"label":"w","url":"u","height":"600"})",
       HostErrorCode::kBadArguments},
      {"resizable as text", "create_window", R"({"label":"w","url":"u","resizable":"no"})",
       HostErrorCode::kBadArguments},
      {"title too long", "create_window",
       R"({"label":"w","url":"u","title":")" + std::string(1025, 't') + "\"}",
       HostErrorCode::kBadArguments},
      {"event with space", "listen", R"({"event":"a b"})", HostErrorCode::kBadArguments},
      {"target not an object", "listen", R"({"event":"e","target":"main"})",
       HostErrorCode::kBadArguments},
      {"target label bad", "listen", R"({"event":"e","target":{"label":"a b"}})",
       HostErrorCode::kBadArguments},
      {"listener id zero", "unlisten", R"({"event":"e","listenerId":0})",
       HostErrorCode::kBadArguments},
      {"listener id negative", "unlisten", R"({"event":"e","listenerId":-3})",
       HostErrorCode::kBadArguments},
      {"listener id as text", "unlisten", R"({"event":"e","listenerId":"1"})",
       HostErrorCode::kBadArguments},
      {"emit_to without target", "emit_to", R"({"event":"e"})", HostErrorCode::kBadArguments},
      {"open_external without url", "open_external", "{}", HostErrorCode::kBadArguments},
  };
  for (const Refusal& c : cases) {
    const HostResult<BridgeCommand> result = parseBridgeCommand(c.command, c.arguments);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().code, c.expected) << c.name << ": " << result.error().message;
    EXPECT_FALSE(result.error().message.empty()) << c.name;
  }
}

TEST(ParseBridgeCommand, InvalidUtf8InArgumentsIsRefusedNotThrown) {
  const HostResult<BridgeCommand> result =
      parseBridgeCommand("emit", "{\"event\":\"e\",\"payload\":\"\xFF\xFE\"}");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, HostErrorCode::kBadArguments);
}

}  // namespace
}  // namespace lotto::host
