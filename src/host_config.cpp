#include "src/host_config.h"

#include <cstdlib>
#include <string_view>

namespace lotto::host {
namespace {

bool environmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

HostConfig buildHostConfig() {
  HostConfig config{
      .organization = "zq48",
      .productName = "zq48_lotto_dealer",
      .version = "0.1.0",
      .identifier = "com.zq48.dealer",
      .mainWindow =
          {.label = "main", .title = "星衡彩坊", .width = 1152, .height = 864, .resizable = false},
      .startPage = "index.html",
      .developmentUrl = std::nullopt,
  };
#ifdef LOTTO_HOST_DEVELOPMENT
  config.developmentUrl = "http://localhost:8100/";
#endif
  config.forwardConsole = environmentFlag("LOTTO_HOST_CONSOLE");
  config.traceStartup = environmentFlag("LOTTO_HOST_TRACE_STARTUP");
  return config;
}

}  // namespace lotto::host
