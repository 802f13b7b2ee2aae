#include "src/bridge_command.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "src/command_grant.h"

namespace lotto::host {
namespace {

using nlohmann::json;

HostError badArguments(std::string message) {
  return HostError{HostErrorCode::kBadArguments, std::move(message)};
}

struct DepthExceeded {};

bool isName(const std::string& text) {
  return !text.empty() && text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' ||
           c == ':';
  });
}

// Reads member `key` of `args` as text; absent members give `fallback` when one is given.
HostResult<std::string> text(const json& args, const char* key, std::size_t maxBytes,
                             std::optional<std::string> fallback = std::nullopt) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null()) {
    if (fallback) return *fallback;
    return badArguments(std::string("missing member `") + key + "`");
  }
  if (!it->is_string()) return badArguments(std::string("`") + key + "` must be text");
  std::string value = it->get<std::string>();
  if (value.size() > maxBytes) return badArguments(std::string("`") + key + "` is too long");
  return value;
}

HostResult<std::string> name(const json& args, const char* key) {
  HostResult<std::string> value = text(args, key, 128);
  if (!value.ok()) return value;
  if (!isName(value.value())) {
    return badArguments(std::string("`") + key +
                        "` must be 1 to 128 characters of letters, digits, _ - / :");
  }
  return value;
}

HostResult<int> size(const json& args, const char* key, int fallback) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null()) return fallback;
  if (!it->is_number_integer() || it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > 16384) {
    return badArguments(std::string("`") + key + "` must be an integer from 1 to 16384");
  }
  return static_cast<int>(it->get<std::int64_t>());
}

HostResult<BridgeCommand> parseCreateWindow(const json& args) {
  CreateWindowArgs out;
  HostResult<std::string> label = name(args, "label");
  if (!label.ok()) return label.error();
  HostResult<std::string> url = text(args, "url", 64 * 1024);
  if (!url.ok()) return url.error();
  HostResult<std::string> title = text(args, "title", 1024, "");
  if (!title.ok()) return title.error();
  HostResult<int> width = size(args, "width", out.width);
  if (!width.ok()) return width.error();
  HostResult<int> height = size(args, "height", out.height);
  if (!height.ok()) return height.error();
  const auto resizable = args.find("resizable");
  if (resizable != args.end() && !resizable->is_null()) {
    if (!resizable->is_boolean()) return badArguments("`resizable` must be true or false");
    out.resizable = resizable->get<bool>();
  }
  out.label = std::move(label).value();
  out.url = std::move(url).value();
  out.title = std::move(title).value();
  out.width = width.value();
  out.height = height.value();
  return BridgeCommand{std::move(out)};
}

HostResult<BridgeCommand> parseListen(const json& args) {
  HostResult<std::string> event = name(args, "event");
  if (!event.ok()) return event.error();
  ListenArgs out{std::move(event).value(), std::nullopt};
  const auto target = args.find("target");
  if (target != args.end() && !target->is_null()) {
    if (!target->is_object()) return badArguments("`target` must be an object");
    const auto kind = target->find("kind");
    if (kind != target->end() && !kind->is_string()) {
      return badArguments("`target.kind` must be text");
    }
    if (target->contains("label") && !(*target)["label"].is_null()) {
      HostResult<std::string> label = name(*target, "label");
      if (!label.ok()) return badArguments("in `target`: " + label.error().message);
      out.targetLabel = std::move(label).value();
    }
  }
  return BridgeCommand{std::move(out)};
}

HostResult<BridgeCommand> parseUnlisten(const json& args) {
  HostResult<std::string> event = name(args, "event");
  if (!event.ok()) return event.error();
  const auto id = args.find("listenerId");
  if (id == args.end() || !id->is_number_integer() || id->get<std::int64_t>() < 1) {
    return badArguments("`listenerId` must be a positive integer");
  }
  return BridgeCommand{UnlistenArgs{std::move(event).value(), id->get<std::uint64_t>()}};
}

json payloadOf(const json& args) {
  const auto it = args.find("payload");
  return it == args.end() ? json(nullptr) : *it;
}

HostResult<BridgeCommand> parseEmit(const json& args) {
  HostResult<std::string> event = name(args, "event");
  if (!event.ok()) return event.error();
  return BridgeCommand{EmitArgs{std::move(event).value(), payloadOf(args)}};
}

HostResult<BridgeCommand> parseEmitTo(const json& args) {
  HostResult<std::string> event = name(args, "event");
  if (!event.ok()) return event.error();
  const auto target = args.find("target");
  if (target == args.end()) return badArguments("missing member `target`");
  HostResult<std::string> label =
      target->is_object() ? name(*target, "label") : name(args, "target");
  if (!label.ok()) return label.error();
  return BridgeCommand{
      EmitToArgs{std::move(label).value(), std::move(event).value(), payloadOf(args)}};
}

HostResult<BridgeCommand> parseOpenExternal(const json& args) {
  HostResult<std::string> url = text(args, "url", 64 * 1024);
  if (!url.ok()) return url.error();
  return BridgeCommand{OpenExternalArgs{std::move(url).value()}};
}

}  // namespace

HostResult<BridgeCommand> parseBridgeCommand(std::string_view commandName,
                                             std::string_view argumentsJson) {
  using Parser = HostResult<BridgeCommand> (*)(const json&);
  static constexpr std::pair<std::string_view, Parser> kParsers[] = {
      {kCreateWindowCommand, &parseCreateWindow},
      {kListenCommand, &parseListen},
      {kUnlistenCommand, &parseUnlisten},
      {kEmitCommand, &parseEmit},
      {kEmitToCommand, &parseEmitTo},
      {kOpenExternalCommand, &parseOpenExternal},
  };
  const auto parser = std::find_if(std::begin(kParsers), std::end(kParsers),
                                   [&](const auto& entry) { return entry.first == commandName; });
  if (parser == std::end(kParsers)) {
    return HostError{HostErrorCode::kUnknownCommand,
                     "no host command is named \"" + std::string(commandName.substr(0, 64)) + "\""};
  }
  if (argumentsJson.size() > kMaxArgumentBytes) {
    return badArguments("arguments are larger than 1 MiB");
  }

  json args;
  try {
    args = json::parse(argumentsJson, [](int depth, json::parse_event_t, json&) {
      if (static_cast<std::size_t>(depth) > kMaxArgumentDepth) throw DepthExceeded{};
      return true;
    });
  } catch (const DepthExceeded&) {
    return badArguments("arguments are nested deeper than 32 levels");
  } catch (const json::parse_error& e) {
    return badArguments(std::string("arguments are not JSON: ") + e.what());
  }
  if (!args.is_object()) return badArguments("arguments must be a JSON object");
  return parser->second(args);
}

std::string_view commandName(const BridgeCommand& command) {
  struct Namer {
    std::string_view operator()(const CreateWindowArgs&) const { return kCreateWindowCommand; }
    std::string_view operator()(const ListenArgs&) const { return kListenCommand; }
    std::string_view operator()(const UnlistenArgs&) const { return kUnlistenCommand; }
    std::string_view operator()(const EmitArgs&) const { return kEmitCommand; }
    std::string_view operator()(const EmitToArgs&) const { return kEmitToCommand; }
    std::string_view operator()(const OpenExternalArgs&) const { return kOpenExternalCommand; }
  };
  return std::visit(Namer{}, command);
}

}  // namespace lotto::host
