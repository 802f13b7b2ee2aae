// qrcode_service: the reference QR-code service and print endpoint.
//
//   qrcode_service --config FILE [--bind ADDR] [--port N]
//   qrcode_service --installation FILE [--port N]
//
// FILE is the JSON settings file ("-" reads it from standard input, for scripts that keep the
// secrets off disk), or the desktop installation's settings file, whose apiUrl, accessToken and
// bodyKey give the port, credential and key; see service_config.h and docs/service.md. Once
// listening it prints one line "qrcode_service: listening on <origin>" on standard output. SIGINT
// or SIGTERM stop it.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "service/qrcode_server.h"
#include "service/service_config.h"

namespace {

constexpr const char* kUsage =
    "usage: qrcode_service --config FILE [--bind ADDR] [--port N]\n"
    "       qrcode_service --installation FILE [--port N]\n"
    "  --config FILE  JSON settings (\"-\" for standard input): bind, port, credentials, key,\n"
    "                 origins, ui, tls_cert, tls_key, access_log. Secrets are read only from\n"
    "                 there, never from the command line.\n"
    "  --installation FILE  the desktop installation's settings (apiUrl, accessToken, bodyKey):\n"
    "                 serve the local service they point at, on 127.0.0.1\n"
    "  --bind ADDR    listen on ADDR instead of the settings' bind (default 127.0.0.1)\n"
    "  --port N       listen on port N instead of the settings' port (0: a free port)\n";

int usageError(const std::string& message) {
  std::cerr << "qrcode_service: " << message << "\n" << kUsage;
  return 2;
}

std::optional<std::uint16_t> parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long value = std::stoul(text);
  if (value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> configPath;
  std::optional<std::string> installationPath;
  std::optional<std::string> bind;
  std::optional<std::uint16_t> port;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (i + 1 >= argc) return usageError("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--config") {
      configPath = value;
    } else if (arg == "--installation") {
      installationPath = value;
    } else if (arg == "--bind") {
      bind = value;
    } else if (arg == "--port") {
      port = parsePort(value);
      if (!port) return usageError("--port must be 0..65535");
    } else {
      return usageError("unknown option " + arg);
    }
  }
  if (configPath.has_value() == installationPath.has_value()) {
    return usageError("give one of --config FILE and --installation FILE");
  }

  lotto::service::ConfigResult loaded =
      configPath ? lotto::service::loadServiceConfig(*configPath)
                 : lotto::service::loadInstallationSettings(*installationPath);
  if (!loaded) {
    std::cerr << "qrcode_service: " << loaded.error().message << "\n";
    return 2;
  }
  lotto::service::ServiceConfig config = std::move(loaded).value();
  if (bind) config.bind = *bind;
  if (port) config.port = *port;

  // The signals go to one waiting thread, which stops the server outside any signal handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto created = lotto::service::QrCodeServer::create(config);
  if (!created) {
    std::cerr << "qrcode_service: " << created.error().message << "\n";
    return 1;
  }
  lotto::service::QrCodeServer& server = **created;
  std::thread waiter([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  });

  std::cout << "qrcode_service: listening on " << server.ownOrigins().front() << std::endl;
  const bool ok = server.run();
  // A run that ended by itself leaves the waiter blocked: wake it.
  if (!ok) kill(getpid(), SIGTERM);
  waiter.join();
  std::cerr << "qrcode_service: stopped\n";
  return ok ? 0 : 1;
}
