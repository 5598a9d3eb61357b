/*
 * Turns an error code into a fixed English text and builds URLError values around it. The text
 * depends on the code alone; what varies per failure, the URL and the transport's message, travels
 * in separate fields.
 */
#include "Platform/network/URLError.h"

namespace platform {

std::string describeURLErrorCode(URLErrorCode code) {
  switch (code) {
    case URLErrorCode::Cancelled:
      return "cancelled";
    case URLErrorCode::BadURL:
      return "The URL is not valid.";
    case URLErrorCode::TimedOut:
      return "The request timed out.";
    case URLErrorCode::UnsupportedURL:
      return "The URL's scheme is not supported.";
    case URLErrorCode::CannotFindHost:
      return "A server with the specified hostname could not be found.";
    case URLErrorCode::CannotConnectToHost:
      return "Could not connect to the server.";
    case URLErrorCode::NetworkConnectionLost:
      return "The network connection was lost.";
    case URLErrorCode::NotConnectedToInternet:
      return "The device is not connected to a network.";
    case URLErrorCode::BadServerResponse:
      return "The server's response could not be read.";
    case URLErrorCode::SecureConnectionRequired:
      return "The resource could not be loaded because a secure connection is required.";
    case URLErrorCode::SecureConnectionFailed:
      return "A secure connection to the server could not be made.";
    case URLErrorCode::CannotWriteToFile:
      return "The downloaded data could not be written to a file.";
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added code. Unknown, and any number cast to the enum without a case here, reaches the text
    // after the switch.
    case URLErrorCode::Unknown:
      break;
  }
  return "An unknown network error occurred.";
}

// Fills everything except domain and systemError, which keep their defaults; a caller reporting
// CannotWriteToFile sets systemError on the returned value.
URLError URLError::make(URLErrorCode code, std::string failingURL, std::string detail) {
  URLError error;
  error.code = code;
  error.localizedDescription = describeURLErrorCode(code);
  error.failingURL = std::move(failingURL);
  error.detail = std::move(detail);
  return error;
}

}  // namespace platform
