#include "service/genqrcode_endpoint.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/qr_payload.h"
#include "service/ascii_case.h"
#include "service/qr_request_reader.h"

namespace lotto::service {
namespace {

// The media type without parameters, compared without regard to letter case.
bool isOctetStream(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
    type.remove_suffix(1);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t'))
    type.remove_prefix(1);
  return equalsIgnoringAsciiCase(type, "application/octet-stream");
}

// Wipes the decrypted text when the request is done with it.
struct PlainText {
  std::string text;
  ~PlainText() { OPENSSL_cleanse(text.data(), text.size()); }
};

// {"result":[...]} written directly: payloads are decimal digits, which JSON needs no escape for.
std::string resultEnvelope(const std::vector<std::string>& texts) {
  std::size_t size = 12;
  for (const std::string& text : texts)
    size += text.size() + 3;
  std::string out;
  out.reserve(size);
  out += "{\"result\":[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!std::all_of(texts[i].begin(), texts[i].end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      return nlohmann::json{{"result", texts}}.dump();
    }
    if (i) out += ',';
    out += '"';
    out += texts[i];
    out += '"';
  }
  out += "]}";
  return out;
}

// Every failure after decryption has begun looks the same from outside: a different answer for
// bad padding than for a bad record would let a client decrypt any body block by block.
ApiAnswer unreadable(const ApiError& reason) {
  ApiAnswer answer =
      errorAnswer({ApiErrorCode::kUnreadableRequest, std::string(kUnreadableMessage)});
  answer.detail = reason.message;
  return answer;
}

}  // namespace

ApiAnswer errorAnswer(const ApiError& error) {
  return ApiAnswer{httpStatus(error.code), nlohmann::json{{"message", error.message}}.dump(), {}};
}

ApiAnswer GenQrCodeEndpoint::handle(std::string_view authorization, std::string_view contentType,
                                    std::string_view body) const {
  if (!credentials_.accepts(authorization)) {
    return errorAnswer({ApiErrorCode::kUnauthorized, "授權失敗：未提供授權碼，或授權碼不正確"});
  }
  return handleAuthorized(contentType, body);
}

ApiAnswer GenQrCodeEndpoint::handleAuthorized(std::string_view contentType,
                                              std::string_view body) const {
  if (!isOctetStream(contentType)) {
    return errorAnswer({ApiErrorCode::kUnsupportedMediaType,
                        "資料格式錯誤：請以 application/octet-stream 傳送加密資料"});
  }
  ApiResult<std::string> decrypted = cipher_.decrypt(body);
  if (!decrypted && decrypted.error().code == ApiErrorCode::kBadBodyLength) {
    return errorAnswer(decrypted.error());
  }
  if (!decrypted) return unreadable(decrypted.error());
  PlainText plain{std::move(decrypted).value()};

  ApiResult<QrRequestRecord> request = readQrRequest(plain.text);
  if (!request) return unreadable(request.error());
  Result<std::vector<std::string>> texts =
      encodeQrPayloads(request->options, request->draws, request->numberPerDraw);
  if (!texts) {
    // readQrRequest has checked everything the encoder checks.
    return errorAnswer({ApiErrorCode::kInternal, "服務內部錯誤：無法產生QR Code內容"});
  }
  return ApiAnswer{200, resultEnvelope(*texts), {}};
}

}  // namespace lotto::service
