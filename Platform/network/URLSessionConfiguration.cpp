/*
 * Builds default and background session configurations, the second on top of the first, and looks
 * up response headers whatever the case of the name asked for.
 */
#include "Platform/network/URLSessionConfiguration.h"

#include <cstdlib>

#include "Platform/network/URLRequest.h"

namespace platform {

URLSessionConfiguration URLSessionConfiguration::defaultSessionConfiguration() {
  URLSessionConfiguration configuration;
  // A variable set to an empty string counts as unset, so the system's certificates stay in use.
  if (const char* trusted = std::getenv("ORVALA_TRUSTED_CERTIFICATES"); trusted && *trusted)
    configuration.trustedCertificatesFile = trusted;
  return configuration;
}

URLSessionConfiguration URLSessionConfiguration::backgroundSessionConfiguration(std::string identifier) {
  URLSessionConfiguration configuration = defaultSessionConfiguration();
  configuration.identifier = std::move(identifier);
  return configuration;
}

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(const std::string& name) const {
  // Only keys stored in lower case can match: "Content-Type" is looked up as "content-type".
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto found = headers.find(lower);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

}  // namespace platform
