// The bearer credentials a service accepts, and the check of a request's Authorization header.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lotto::service {

class CredentialSet {
 public:
  // Precondition: no credential is empty (the settings reader refuses those).
  explicit CredentialSet(const std::vector<std::string>& credentials);

  // True when `authorization` is "Bearer " (scheme in any letter case, one or more spaces)
  // followed by one of the credentials. Runs in time independent of which credential matches and
  // of how much of it matches: every credential is compared, by SHA-256 digest.
  bool accepts(std::string_view authorization) const;

 private:
  std::vector<std::array<unsigned char, 32>> digests_;
};

}  // namespace lotto::service
