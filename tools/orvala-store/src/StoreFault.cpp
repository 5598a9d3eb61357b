#include "tools/orvala-store/src/StoreFault.h"

#include <charconv>

namespace orvalastore {

namespace {

std::optional<size_t> parseNumber(std::string_view text) {
  size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Fault> parseFault(std::string_view text) {
  Fault fault;
  std::string_view name = text, argument;
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    name = text.substr(0, colon);
    argument = text.substr(colon + 1);
  }
  if (name == "status") {
    auto status = parseNumber(argument);
    if (!status || *status < 100 || *status > 599) return std::nullopt;
    fault.kind = FaultKind::Status;
    fault.status = static_cast<int>(*status);
  } else if (name == "slow") {
    auto rate = argument.empty() ? std::optional<size_t>(fault.bytesPerSecond) : parseNumber(argument);
    if (!rate || *rate == 0) return std::nullopt;
    fault.kind = FaultKind::Slow;
    fault.bytesPerSecond = *rate;
  } else if (!argument.empty()) {
    return std::nullopt;
  } else if (name == "nolength") {
    fault.kind = FaultKind::NoLength;
  } else if (name == "stall") {
    fault.kind = FaultKind::Stall;
  } else if (name == "drop") {
    fault.kind = FaultKind::DropHalfway;
  } else {
    return std::nullopt;
  }
  return fault;
}

}  // namespace orvalastore
