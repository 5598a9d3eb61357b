#pragma once
// What the store does wrong on purpose, so that a client's failure paths can be seen: per path,
// or for every path.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalastore {

enum class FaultKind {
  None,
  Status,       // answers `status` with a short text body instead of the file
  NoLength,     // sends the file without a Content-Length (chunked)
  Stall,        // holds the request without answering until released (or the server stops)
  DropHalfway,  // announces the whole length, sends half, then closes the connection
  Slow,         // sends `bytesPerSecond`, in tenths of a second
  Pause,        // stops at each of `pauseFractions` of the body for `pauseSeconds` (or a release)
  Redirect,     // answers 302 with `location` as its Location
};

struct Fault {
  FaultKind kind = FaultKind::None;
  int status = 500;
  size_t bytesPerSecond = 64 * 1024;
  // Rising fractions of the body, each above 0 and below 1; the client has received exactly
  // ceil(fraction x length) bytes while the store holds there.
  std::vector<double> pauseFractions = {};
  double pauseSeconds = 3;
  std::string location = {};
};

// Reads "status:404", "nolength", "stall", "drop", "slow:65536" (bytes a second),
// "pause:0.25,0.5,0.75" or "pause:0.25,0.5/10" (held 3 seconds, or the number after "/"),
// "redirect:http://127.0.0.1:8081/index-3.json" (any text after the colon).
std::optional<Fault> parseFault(std::string_view text);

// Where a body of `length` bytes stops for `fault`'s pauses: ceil(fraction x length), rising,
// each between 1 and length - 1 (fractions that would stop at the same byte stop once).
std::vector<size_t> pauseOffsets(const Fault& fault, size_t length);

}  // namespace orvalastore
