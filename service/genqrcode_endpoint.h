// "/v2/genqrcode": checks the credential and the content type, decrypts and reads the QR request
// record, and answers one QR payload text per group of `number_per_draw` tickets. Independent of
// the HTTP library, so tests and the fuzzer drive it directly.
#pragma once

#include <string>
#include <string_view>

#include "service/api_error.h"
#include "service/body_cipher.h"
#include "service/credential_set.h"

namespace lotto::service {

// A status and the JSON answer envelope: {"result": [...]} on success, {"message": "..."} on
// failure.
struct ApiAnswer {
  int status;
  std::string body;
};

// The envelope {"message": error.message} with the error's status.
ApiAnswer errorAnswer(const ApiError& error);

class GenQrCodeEndpoint {
 public:
  // The endpoint keeps references; both must outlive it.
  GenQrCodeEndpoint(const CredentialSet& credentials, const BodyCipher& cipher)
      : credentials_(credentials), cipher_(cipher) {}

  // `authorization` and `contentType` are the header values ("" when absent), `body` the raw
  // request body. Checks in this order, answering the first failure: credential (401), content
  // type application/octet-stream with any parameters (415), body length and padding (400), the
  // record (400, 422, 413, see readQrRequest). Success: 200 with one text per group, in order;
  // an empty `lotto_data` gives an empty list. Nothing of the request is kept.
  ApiAnswer handle(std::string_view authorization, std::string_view contentType,
                   std::string_view body) const;

 private:
  const CredentialSet& credentials_;
  const BodyCipher& cipher_;
};

}  // namespace lotto::service
