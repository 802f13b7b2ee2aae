#include "service/qrcode_server.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "service/body_cipher.h"
#include "service/cors_policy.h"
#include "service/credential_set.h"
#include "service/genqrcode_endpoint.h"
#include "service/print_form.h"
#include "service/print_page.h"
#include "service/ui_folder.h"

namespace lotto::service {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isApiPath(std::string_view path) {
  return path == kApiBasePath || startsWith(path, std::string(kApiBasePath) + "/");
}

// A regular expression that matches exactly `path`.
std::string literalPattern(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string mediaType(const httplib::Request& req) {
  std::string type = lowerCase(req.get_header_value("Content-Type"));
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ')
    type.pop_back();
  return type;
}

// Control characters of a path never reach the log as they are.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

std::string base64Sha256(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest,
                                      static_cast<int>(length));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string hex(const BodyKey& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : key) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// A Host header fit to build this server's address from: host name or address and port only.
bool plainHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// Message for a failure that the HTTP layer found before any handler ran.
std::string statusMessage(int status) {
  switch (status) {
    case 400:
      return "請求格式錯誤";
    case 404:
      return "找不到此服務路徑，請確認服務網址";
    case 405:
      return "不支援此請求方法";
    case 413:
      return "資料太大：一次最多 4 MiB";
    default:
      return "請求失敗（狀態 " + std::to_string(status) + "）";
  }
}

}  // namespace

struct QrCodeServer::State {
  explicit State(const ServiceConfig& settings)
      : cipher(settings.key),
        credentials(settings.credentials),
        endpoint(credentials, cipher),
        cors({}),
        config(settings) {}

  BodyCipher cipher;
  CredentialSet credentials;
  GenQrCodeEndpoint endpoint;
  CorsPolicy cors;
  ServiceConfig config;
  std::optional<UiFolder> ui;
  std::string scheme;
  std::string printPolicy;
  std::unique_ptr<httplib::Server> http;
  std::mutex logMutex;
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> runEntered{false};
  std::atomic<bool> runExited{false};

  void log(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::cerr << "qrcode_service: " << line << std::endl;
  }

  // Answers a failure in the form of the path: the JSON envelope, or an HTML page for the print
  // endpoint.
  void refuse(const httplib::Request& req, httplib::Response& res, const ApiError& error) const {
    res.status = httpStatus(error.code);
    if (req.path == kPrintPath) {
      res.set_content(renderPrintErrorPage(error.message), kHtml);
    } else {
      res.set_content(errorAnswer(error).body, kJson);
    }
  }

  void handleGenQrCode(const httplib::Request& req, httplib::Response& res) const {
    ApiAnswer answer = endpoint.handle(req.get_header_value("Authorization"),
                                       req.get_header_value("Content-Type"), req.body);
    res.status = answer.status;
    res.set_content(std::move(answer.body), kJson);
    if (answer.status == 401) res.set_header("WWW-Authenticate", "Bearer");
  }

  void handlePrint(const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& reader) const {
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
      if (body.size() + length > kMaxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (!read) {
      if (tooLarge || res.status == 413) {
        return refuse(req, res, {ApiErrorCode::kBodyTooLarge, "資料太大：一次最多 4 MiB"});
      }
      return refuse(req, res, {ApiErrorCode::kBadBodyLength, "無法讀取表單資料"});
    }
    if (mediaType(req) != "application/x-www-form-urlencoded") {
      return refuse(req, res,
                    {ApiErrorCode::kUnsupportedMediaType, "表單格式錯誤：應為一般網頁表單"});
    }
    httplib::Params fields;
    httplib::detail::parse_query_text(body, fields);
    Outcome<PrintSet, PrintFormError> set = readPrintForm(fields);
    if (!set) {
      res.status = 400;
      res.set_content(renderPrintErrorPage(set.error().message), kHtml);
      return;
    }
    res.status = 200;
    res.set_content(renderPrintPage(*set), kHtml);
  }

  void handleSettings(const httplib::Request& req, httplib::Response& res,
                      const std::string& fallbackOrigin) const {
    const std::string host = req.get_header_value("Host");
    const std::string origin = plainHost(host) ? scheme + "://" + host : fallbackOrigin;
    nlohmann::json settings = {
        {"apiUrl", origin + std::string(kApiBasePath)},
        {"accessToken", config.credentials.front()},
        {"bodyKey", hex(config.key)},
        {"printUrl", origin + std::string(kPrintPath)},
    };
    res.set_content(settings.dump(), kJson);
  }

  void handleUiFile(const httplib::Request& req, httplib::Response& res) const {
    if (isApiPath(req.path)) {
      return refuse(req, res, {ApiErrorCode::kNotFound, statusMessage(404)});
    }
    std::optional<UiFile> file = ui->find(req.path);
    if (!file) return refuse(req, res, {ApiErrorCode::kNotFound, "找不到此頁面"});
    res.set_content(std::move(file->content), file->contentType.c_str());
  }

  void handlePreflight(const httplib::Request& req, httplib::Response& res) const {
    if (!isApiPath(req.path)) {
      res.status = 204;
      res.set_header("Allow", "GET, POST, OPTIONS");
      return;
    }
    const std::string origin = req.get_header_value("Origin");
    if (!cors.allows(origin)) {
      return refuse(req, res,
                    {ApiErrorCode::kOriginNotAllowed, "此網頁來源未獲允許使用 QR Code 服務"});
    }
    res.status = 204;
    for (const auto& [name, value] : cors.preflightHeaders(origin))
      res.set_header(name, value);
  }

  // Compressed bodies, chunked ones and posts without a length are refused before anything of
  // them is read: the first could unpack far beyond the body limit, and the library reads the
  // others to their end without checking it.
  httplib::Server::HandlerResponse screen(const httplib::Request& req,
                                          httplib::Response& res) const {
    const std::string encoding = lowerCase(req.get_header_value("Content-Encoding"));
    if (!encoding.empty() && encoding != "identity") {
      refuse(req, res, {ApiErrorCode::kUnsupportedMediaType, "不接受壓縮的資料"});
    } else if (req.has_header("Transfer-Encoding") ||
               (req.method == "POST" && !req.has_header("Content-Length"))) {
      refuse(req, res, {ApiErrorCode::kLengthRequired, "請求缺少資料長度（Content-Length）"});
    } else {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    res.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  }

  void finish(const httplib::Request& req, httplib::Response& res) const {
    if (isApiPath(req.path)) {
      if (!res.has_header("Vary")) {
        for (const auto& [name, value] : cors.answerHeaders(req.get_header_value("Origin"))) {
          res.set_header(name, value);
        }
      }
      res.set_header("Cache-Control", "no-store");
    } else if (req.path == "/settings.json") {
      res.set_header("Cache-Control", "no-store");
    }
    if (req.path == kPrintPath) res.set_header("Content-Security-Policy", printPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
  }
};

QrCodeServer::QrCodeServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

QrCodeServer::~QrCodeServer() = default;

Outcome<std::unique_ptr<QrCodeServer>, StartError> QrCodeServer::create(
    const ServiceConfig& config) {
  auto state = std::make_unique<State>(config);
  if (config.tlsCert) {
    auto tls =
        std::make_unique<httplib::SSLServer>(config.tlsCert->c_str(), config.tlsKey->c_str());
    if (!tls->is_valid()) {
      return StartError{"cannot load the TLS certificate " + config.tlsCert->string() +
                        " or its key " + config.tlsKey->string()};
    }
    state->http = std::move(tls);
    state->scheme = "https";
  } else {
    state->http = std::make_unique<httplib::Server>();
    state->scheme = "http";
  }
  if (config.ui) state->ui.emplace(*config.ui);
  state->printPolicy =
      "default-src 'none'; style-src 'unsafe-inline'; img-src data:; script-src 'sha256-" +
      base64Sha256(printPageScript()) + "'; form-action 'none'; base-uri 'none'";

  httplib::Server& http = *state->http;
  // The library's default adds SO_REUSEPORT, which would let a second service start on the same
  // port and take a share of the requests; a port in use must be an error instead.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Headers and body go out in separate writes; without this, Nagle's algorithm holds the body
  // back until the client's delayed acknowledgement, some 40 ms per answer.
  http.set_tcp_nodelay(true);
  const int port = config.port == 0
                       ? http.bind_to_any_port(config.bind)
                       : (http.bind_to_port(config.bind, config.port) ? config.port : -1);
  if (port <= 0) {
    return StartError{"cannot listen on " + config.bind + " port " + std::to_string(config.port)};
  }

  std::unique_ptr<QrCodeServer> server(new QrCodeServer(std::move(state)));
  State& s = *server->state_;
  server->port_ = port;
  const std::string portText = ":" + std::to_string(port);
  const bool anyAddress = config.bind == "0.0.0.0" || config.bind == "::";
  const std::string host = anyAddress                                   ? "127.0.0.1"
                           : config.bind.find(':') != std::string::npos ? "[" + config.bind + "]"
                                                                        : config.bind;
  server->ownOrigins_.push_back(s.scheme + "://" + host + portText);
  if (anyAddress || host == "127.0.0.1" || host == "[::1]") {
    server->ownOrigins_.push_back(s.scheme + "://localhost" + portText);
  }
  s.cors = CorsPolicy(config.origins ? *config.origins : defaultOrigins(server->ownOrigins_));

  http.set_payload_max_length(kMaxBodyBytes);
  http.set_keep_alive_max_count(100);
  http.set_pre_routing_handler(
      [&s](const httplib::Request& req, httplib::Response& res) { return s.screen(req, res); });
  http.set_post_routing_handler(
      [&s](const httplib::Request& req, httplib::Response& res) { s.finish(req, res); });
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [&s](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const ApiErrorCode code = res.status == 413   ? ApiErrorCode::kBodyTooLarge
                                  : res.status == 404 ? ApiErrorCode::kNotFound
                                  : res.status == 405 ? ApiErrorCode::kMethodNotAllowed
                                                      : ApiErrorCode::kBadBodyLength;
        const int status = res.status;
        s.refuse(req, res, {code, statusMessage(status)});
        res.status = status;
        return httplib::Server::HandlerResponse::Handled;
      }));
  http.set_exception_handler(
      [&s](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        s.log("internal error on " + printable(req.path) + ": " + printable(what));
        s.refuse(req, res, {ApiErrorCode::kInternal, "服務內部錯誤，請稍後再試"});
      });
  http.set_logger([&s](const httplib::Request& req, const httplib::Response& res) {
    if (!s.config.accessLog && res.status < 400) return;
    s.log(req.method + " " + printable(req.path) + " " + std::to_string(res.status));
  });

  const std::string api(kApiBasePath);
  http.Post(
      literalPattern(api + "/v2/genqrcode"),
      [&s](const httplib::Request& req, httplib::Response& res) { s.handleGenQrCode(req, res); });
  http.Get(literalPattern(api + "/v2/genqrcode"),
           [&s](const httplib::Request& req, httplib::Response& res) {
             s.refuse(req, res, {ApiErrorCode::kMethodNotAllowed, "請以 POST 傳送請求"});
             res.set_header("Allow", "POST, OPTIONS");
           });
  http.Get(literalPattern(api + "/health"), [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":"ok"})", kJson);
  });
  http.Post(literalPattern(kPrintPath),
            [&s](const httplib::Request& req, httplib::Response& res,
                 const httplib::ContentReader& reader) { s.handlePrint(req, res, reader); });
  http.Get(literalPattern(kPrintPath), [&s](const httplib::Request& req, httplib::Response& res) {
    s.refuse(req, res, {ApiErrorCode::kMethodNotAllowed, "請從程式按「列印」開啟此頁"});
    res.set_header("Allow", "POST");
  });
  http.Options(".*", [&s](const httplib::Request& req, httplib::Response& res) {
    s.handlePreflight(req, res);
  });
  if (s.ui) {
    const std::string fallbackOrigin = server->ownOrigins_.front();
    http.Get("/settings\\.json",
             [&s, fallbackOrigin](const httplib::Request& req, httplib::Response& res) {
               s.handleSettings(req, res, fallbackOrigin);
             });
    http.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) {
      s.handleUiFile(req, res);
    });
  }
  return server;
}

bool QrCodeServer::run() {
  State& s = *state_;
  s.runEntered = true;
  if (s.stopRequested) {
    s.runExited = true;
    return true;
  }
  const bool ok = s.http->listen_after_bind();
  s.runExited = true;
  return ok;
}

void QrCodeServer::stop() {
  State& s = *state_;
  s.stopRequested = true;
  // A run() that has begun but not yet started listening would miss a stop sent now.
  while (s.runEntered && !s.runExited && !s.http->is_running())
    std::this_thread::yield();
  s.http->stop();
}

}  // namespace lotto::service
