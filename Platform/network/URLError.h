#pragma once
// Why a URL task failed. Callers tell one failure from another by `code` (a cancel from a
// time-out, say); `localizedDescription` is for people and log lines. An HTTP answer with a
// 4xx or 5xx status is not an error: it arrives as a response with its body (URLResponse.h).
#include <optional>
#include <string>

namespace platform {

// The domain of every error that URL sessions report.
inline constexpr const char* URLErrorDomain = "com.orvala.network.URLError";

enum class URLErrorCode : int {
  Unknown = -1,
  Cancelled = -999,  // cancel(), invalidateAndCancel(), or a task of an invalidated session
  BadURL = -1000,
  TimedOut = -1001,        // the request or the resource time-out ran out
  UnsupportedURL = -1002,  // a scheme other than http and https
  CannotFindHost = -1003,
  CannotConnectToHost = -1004,       // refused or unreachable host
  NetworkConnectionLost = -1005,     // the connection broke before the whole answer arrived
  NotConnectedToInternet = -1009,    // no route to any network
  BadServerResponse = -1011,         // the server's answer is not HTTP
  SecureConnectionRequired = -1022,  // an https request redirected to plain http or another scheme
  SecureConnectionFailed = -1200,    // TLS handshake or certificate check failed
  CannotWriteToFile = -3003,         // a download's temporary file could not be written
};

struct URLError {
  std::string domain = URLErrorDomain;
  URLErrorCode code = URLErrorCode::Unknown;
  // A fixed text for the code; a cancel is described as "cancelled".
  std::string localizedDescription;
  // The URL of the task that failed.
  std::string failingURL;
  // What the transport said, for logs (may be empty).
  std::string detail;
  // For CannotWriteToFile, the system's error number (ENOSPC for a full disk), else 0.
  int systemError = 0;

  static URLError make(URLErrorCode code, std::string failingURL, std::string detail = {});
  bool isCancellation() const { return code == URLErrorCode::Cancelled; }
};

// The fixed description of a code.
std::string describeURLErrorCode(URLErrorCode code);

}  // namespace platform
