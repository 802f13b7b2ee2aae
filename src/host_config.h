// HostConfig: the program's identity, its main window and its build settings. Built once at
// start-up (on the start-up thread) and never changed.
#pragma once

#include <optional>
#include <string>

namespace lotto::host {

struct WindowSpec {
  std::string label;
  std::string title;  // UTF-8
  int width;          // inner size, logical pixels
  int height;
  bool resizable;
};

struct HostConfig {
  std::string organization;  // "zq48": company of the version record, first folder of settings
  std::string productName;   // "zq48_lotto_dealer"
  std::string version;       // "0.1.0"
  std::string identifier;    // "com.zq48.dealer"
  WindowSpec mainWindow;     // "main", "星衡彩坊", 1152 × 864, not resizable
  std::string startPage;     // "index.html", below the program's own origin
  // Set in development builds only (CMake option LOTTO_HOST_DEVELOPMENT): the main window loads
  // the UI from this development server ("http://localhost:8100/") instead of the file table.
  std::optional<std::string> developmentUrl;
  // Diagnostics, from the environment: LOTTO_HOST_CONSOLE=1 copies every page's console
  // messages to stderr; LOTTO_HOST_TRACE_STARTUP=1 prints the main page's first paint times.
  bool forwardConsole = false;
  bool traceStartup = false;
};

// The configuration of this build. Reads the two diagnostic environment variables.
HostConfig buildHostConfig();

}  // namespace lotto::host
