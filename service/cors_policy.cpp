#include "service/cors_policy.h"

#include <algorithm>

namespace lotto::service {

bool CorsPolicy::allows(std::string_view origin) const {
  return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

HeaderList CorsPolicy::answerHeaders(std::string_view origin) const {
  HeaderList headers = {{"Vary", "Origin"}};
  if (allows(origin)) headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  return headers;
}

HeaderList CorsPolicy::preflightHeaders(std::string_view origin) const {
  HeaderList headers = answerHeaders(origin);
  if (!allows(origin)) return headers;
  headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
  headers.emplace_back("Access-Control-Max-Age", "600");
  return headers;
}

}  // namespace lotto::service
