#pragma once
// A request and the HTTP response that answers it: plain values, copied freely.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform {

// Length of a body the server did not announce.
inline constexpr int64_t URLSessionTransferSizeUnknown = -1;

struct URLRequest {
  std::string url;
  std::string httpMethod = "GET";
  // Header names as given; sent in name order.
  std::map<std::string, std::string> headers;
  std::optional<std::string> httpBody;
  // Seconds a transfer may go without receiving or sending a byte; 0 takes the session's
  // request time-out.
  double timeoutInterval = 0;

  static URLRequest withURL(std::string url) {
    URLRequest request;
    request.url = std::move(url);
    return request;
  }
};

struct HTTPURLResponse {
  // The URL that answered (after redirects).
  std::string url;
  int statusCode = 0;
  // Header names in lower case; a repeated header keeps its last value.
  std::map<std::string, std::string> headers;
  // The announced body length, or URLSessionTransferSizeUnknown.
  int64_t expectedContentLength = URLSessionTransferSizeUnknown;

  // 2xx. Callers check it: a 404 page is delivered as a response with a body, not as an error.
  bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
  std::optional<std::string> valueForHTTPHeaderField(const std::string& name) const;
};

}  // namespace platform
