#pragma once
// What the store does wrong on purpose, so that a client's failure paths can be seen: per path,
// or for every path.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvalastore {

enum class FaultKind {
  None,
  Status,       // answers `status` with a short text body instead of the file
  NoLength,     // sends the file without a Content-Length (chunked)
  Stall,        // holds the request without answering until released (or the server stops)
  DropHalfway,  // announces the whole length, sends half, then closes the connection
  Slow,         // sends `bytesPerSecond`, in tenths of a second
};

struct Fault {
  FaultKind kind = FaultKind::None;
  int status = 500;
  size_t bytesPerSecond = 64 * 1024;
};

// Reads "status:404", "nolength", "stall", "drop", "slow:65536" (bytes a second).
std::optional<Fault> parseFault(std::string_view text);

}  // namespace orvalastore
