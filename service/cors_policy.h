// Which browser origins may call the API, and the headers that tell the browser so. Exact
// origins only; never a wildcard.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lotto::service {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

  bool allows(std::string_view origin) const;

  // Headers for an ordinary answer to a request with this Origin header ("" when absent):
  // Access-Control-Allow-Origin naming it when allowed, and always "Vary: Origin".
  HeaderList answerHeaders(std::string_view origin) const;

  // Headers for a preflight from an allowed origin: the answer headers plus the allowed methods
  // (GET, POST, OPTIONS), request headers (Authorization, Content-Type) and a cache time.
  HeaderList preflightHeaders(std::string_view origin) const;

  const std::vector<std::string>& origins() const { return origins_; }

 private:
  std::vector<std::string> origins_;
};

}  // namespace lotto::service
