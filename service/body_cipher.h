// The encrypted request body: a 16-byte initialisation vector followed by the AES-128-CBC
// ciphertext of the JSON text with PKCS#7 padding, under the 16-byte key that the program and the
// service share.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "service/api_error.h"

namespace lotto::service {

using BodyKey = std::array<unsigned char, 16>;
using BodyIv = std::array<unsigned char, 16>;

class BodyCipher {
 public:
  explicit BodyCipher(const BodyKey& key) : key_(key) {}
  ~BodyCipher();
  BodyCipher(const BodyCipher&) = default;
  BodyCipher& operator=(const BodyCipher&) = default;

  // The plain text of `body` (vector + ciphertext). Errors: kBadBodyLength when the body is
  // shorter than 32 bytes or its length is not a multiple of 16; kBadPadding when the padding is
  // not valid PKCS#7, which is what a different key gives in all but about 1 case in 256 (those
  // decrypt to garbage that the JSON reader refuses).
  ApiResult<std::string> decrypt(std::string_view body) const;

  // Vector + ciphertext of `plain` under `iv`: 16 + 16 × (floor(n / 16) + 1) bytes.
  std::string encrypt(std::string_view plain, const BodyIv& iv) const;
  // The same with a fresh vector from the system's secure random source.
  std::string encrypt(std::string_view plain) const;

 private:
  BodyKey key_;
};

}  // namespace lotto::service
