/*
 * Reads a fault from its text and works out where a paused body stops. parseFault chooses the kind
 * by the word before the first colon and leaves pause lists to parsePauses. pauseOffsets comes in
 * later, once the length of the body is known.
 */
#include "tools/orvala-store/src/StoreFault.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvalastore {

namespace {

// The whole text must be digits: a sign, a trailing character or a value too large for size_t
// gives nullopt.
std::optional<size_t> parseNumber(std::string_view text) {
  size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> parseDecimal(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", hence the finite check.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "0.25,0.5[/SECONDS]": rising fractions inside (0, 1), and a hold of at most a day.
bool parsePauses(std::string_view argument, Fault& fault) {
  // The hold is cut off first so that the loop sees only fractions; without a "/" pauseSeconds
  // keeps its default.
  if (auto slash = argument.find('/'); slash != std::string_view::npos) {
    auto seconds = parseDecimal(argument.substr(slash + 1));
    if (!seconds || *seconds < 0 || *seconds > 86400) return false;
    fault.pauseSeconds = *seconds;
    argument = argument.substr(0, slash);
  }
  while (!argument.empty()) {
    const size_t comma = argument.find(',');
    auto fraction = parseDecimal(argument.substr(0, comma));
    if (!fraction || *fraction <= 0 || *fraction >= 1) return false;
    if (!fault.pauseFractions.empty() && *fraction <= fault.pauseFractions.back()) return false;
    fault.pauseFractions.push_back(*fraction);
    if (comma == std::string_view::npos) break;
    argument = argument.substr(comma + 1);
    // A trailing comma, as in "0.25,", would otherwise end the loop as if the list were complete.
    if (argument.empty()) return false;
  }
  return !fault.pauseFractions.empty();
}

}  // namespace

std::vector<size_t> pauseOffsets(const Fault& fault, size_t length) {
  std::vector<size_t> offsets;
  // No offset lies between 1 and length - 1 here, and clamp needs its low bound not above its high
  // one.
  if (length < 2) return offsets;
  for (double fraction : fault.pauseFractions) {
    const double exact = std::ceil(fraction * static_cast<double>(length));
    // For 10 bytes, 0.25 stops at 3, and 0.99 rounds up to 10 and is pulled back to 9, so a byte
    // is left to send after the pause.
    const size_t offset = std::clamp<size_t>(static_cast<size_t>(exact), 1, length - 1);
    if (offsets.empty() || offset > offsets.back()) offsets.push_back(offset);
  }
  return offsets;
}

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
    // A bare "slow" takes the default rate.
    auto rate = argument.empty() ? std::optional<size_t>(fault.bytesPerSecond) : parseNumber(argument);
    if (!rate || *rate == 0) return std::nullopt;
    fault.kind = FaultKind::Slow;
    fault.bytesPerSecond = *rate;
  } else if (name == "redirect") {
    if (argument.empty()) return std::nullopt;
    fault.kind = FaultKind::Redirect;
    fault.location = std::string(argument);
  } else if (name == "pause") {
    fault.kind = FaultKind::Pause;
    if (!parsePauses(argument, fault)) return std::nullopt;
  } else if (!argument.empty()) {
    // The words below take no argument, so "stall:5" ends here.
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
