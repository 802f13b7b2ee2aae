// The HTTP(S) server: the QR-code API under "/qrcodeapi", the print endpoint, and optionally the
// UI's build folder at "/" with a settings.json that points the UI at this service.
//
//   POST /qrcodeapi/v2/genqrcode    GenQrCodeEndpoint; JSON envelope, CORS for allowed origins
//   GET  /qrcodeapi/health          {"result":"ok"}, no credential needed (readiness checks)
//   POST kPrintPath                 the print page (HTML), or an HTML error page with status 400
//   GET  /settings.json             with `ui` only: apiUrl, accessToken, bodyKey, printUrl
//   GET  /...                       with `ui` only: UiFolder
//
// Every request body is limited to kMaxBodyBytes; compressed and chunked bodies are refused
// before they are read. Failures on API paths answer the JSON envelope {"message": ...}.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "service/outcome.h"
#include "service/service_config.h"

namespace httplib {
class Server;
}

namespace lotto::service {

inline constexpr std::string_view kApiBasePath = "/qrcodeapi";
inline constexpr std::string_view kPrintPath =
    "/wp-content/plugins/zq48-lottoQRCode/getQRCode_V4.php";
inline constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

struct StartError {
  std::string message;
};

class QrCodeServer {
 public:
  // Builds the server and binds its port. Errors: TLS files that cannot be loaded, an address or
  // port that cannot be bound.
  static Outcome<std::unique_ptr<QrCodeServer>, StartError> create(const ServiceConfig& config);
  ~QrCodeServer();
  QrCodeServer(const QrCodeServer&) = delete;
  QrCodeServer& operator=(const QrCodeServer&) = delete;

  int port() const { return port_; }
  // Origins under which this server is reached, first the one it reports, such as
  // "http://127.0.0.1:8787" (a loopback server also as localhost).
  const std::vector<std::string>& ownOrigins() const { return ownOrigins_; }

  // Serves on the calling thread until stop(). Returns false if serving failed.
  bool run();
  // Makes run() return; callable from any thread, also before run().
  void stop();

 private:
  struct State;
  explicit QrCodeServer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
  int port_ = 0;
  std::vector<std::string> ownOrigins_;
};

}  // namespace lotto::service
