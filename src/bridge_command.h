// The host commands a page sends over the bridge, parsed from (name, JSON arguments) into typed
// records. Parsing is pure; the window shell carries the commands out (host_shell.h).
//
// Commands (arguments are one JSON object; members not listed are ignored):
//   create_window {label, url, title?, width?, height?, resizable?}
//       label: 1..128 characters of [A-Za-z0-9_-/:], unique among open windows;
//       url: an address isWindowAddressAllowed() accepts (at most 64 KiB);
//       title: text up to 1024 bytes, default ""; width, height: logical pixels, integers
//       1..16384, default 800 × 600; resizable: default true.
//       Result null once the window exists. Errors: label_in_use, address_refused.
//   listen {event, target?: {kind?, label?}}
//       event: 1..128 characters of [A-Za-z0-9_-/:]. Result: the listener id (a positive integer).
//   unlisten {event, listenerId}     Result null; an unknown id is not an error.
//   emit {event, payload?}           Result null; every listener of `event` gets `payload`.
//   emit_to {target, event, payload?}
//       target: a window label, or an object with a `label` member. Result null; listeners of
//       `event` whose target names that label, or who named no label, get `payload`.
//   open_external {url}              Result null. Errors: address_refused (not an external
//                                    link address, address_policy.h), open_failed.
// Every command may also fail with not_granted, unknown_command or bad_arguments (host_error.h).
// Commands run on the main thread; their replies and the notifications are queued to the page.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/host_result.h"

namespace lotto::host {

struct CreateWindowArgs {
  std::string label;
  std::string url;
  std::string title;
  int width = 800;
  int height = 600;
  bool resizable = true;
};

struct ListenArgs {
  std::string event;
  std::optional<std::string> targetLabel;  // absent: the listener named no window
};

struct UnlistenArgs {
  std::string event;
  std::uint64_t listenerId = 0;
};

struct EmitArgs {
  std::string event;
  nlohmann::json payload;  // null when absent
};

struct EmitToArgs {
  std::string targetLabel;
  std::string event;
  nlohmann::json payload;
};

struct OpenExternalArgs {
  std::string url;
};

using BridgeCommand = std::variant<CreateWindowArgs, ListenArgs, UnlistenArgs, EmitArgs, EmitToArgs,
                                   OpenExternalArgs>;

// Largest argument text accepted, in bytes, and deepest JSON nesting.
inline constexpr std::size_t kMaxArgumentBytes = 1024 * 1024;
inline constexpr std::size_t kMaxArgumentDepth = 32;

// Parses one call. Errors: unknown_command for a name that is not listed above; bad_arguments
// when `argumentsJson` is not a JSON object of the listed members, types and ranges, is larger
// than kMaxArgumentBytes or nested deeper than kMaxArgumentDepth (the message names the member).
// The address checks of create_window and open_external happen when the command is carried out.
HostResult<BridgeCommand> parseBridgeCommand(std::string_view name, std::string_view argumentsJson);

// The command's name, such as "create_window".
std::string_view commandName(const BridgeCommand& command);

}  // namespace lotto::host
