// For tests: a real QrCodeServer on a free loopback port, serving on its own thread from
// construction until destruction, with a client and the body key to talk to it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/qr_request.h"
#include "service/body_cipher.h"
#include "service/qrcode_server.h"
#include "service/service_config.h"

namespace lotto::service::testing {

inline constexpr BodyKey kTestKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                     0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
inline constexpr const char* kTestCredential = "shop-credential-1";
inline constexpr const char* kOtherCredential = "shop-credential-2";

inline ServiceConfig testConfig() {
  ServiceConfig config;
  config.credentials = {kTestCredential, kOtherCredential};
  config.key = kTestKey;
  return config;
}

class TestServer {
 public:
  explicit TestServer(const ServiceConfig& config = testConfig()) {
    auto created = QrCodeServer::create(config);
    if (!created) throw std::runtime_error(created.error().message);
    server_ = std::move(created).value();
    thread_ = std::thread([this] { server_->run(); });
    // Ready when it answers; poll rather than sleep a guessed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
      httplib::Client probe = client();
      if (auto res = probe.Get("/qrcodeapi/health"); res && res->status == 200) break;
      if (std::chrono::steady_clock::now() > deadline) {
        stop();
        throw std::runtime_error("the test server did not answer");
      }
      std::this_thread::yield();
    }
  }
  ~TestServer() { stop(); }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return server_->port(); }
  std::string origin() const { return server_->ownOrigins().front(); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port());
    c.set_connection_timeout(5);
    c.set_read_timeout(60);
    return c;
  }

  // Posts `json` encrypted with the test key and credential.
  httplib::Result postRecord(const std::string& json) const {
    httplib::Client c = client();
    const httplib::Headers headers = {{"Authorization", std::string("Bearer ") + kTestCredential}};
    return c.Post("/qrcodeapi/v2/genqrcode", headers, BodyCipher(kTestKey).encrypt(json),
                  "application/octet-stream");
  }

 private:
  void stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  std::unique_ptr<QrCodeServer> server_;
  std::thread thread_;
};

}  // namespace lotto::service::testing
