/*
 * Decides from the text of a URL alone, with no name lookup, whether it is https or plain http to
 * a loopback host. The http path narrows the string step by step, from authority to host without
 * user information or port, and compares what is left.
 */
#include "Platform/network/URLSecurity.h"

#include <cctype>
#include <charconv>
#include <string>

namespace platform {

namespace {

std::string lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Four decimal parts of 0 to 255, the first 127.
bool isLoopbackIPv4(std::string_view host) {
  int parts = 0;
  while (!host.empty()) {
    const size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must fill the whole part: "1x" stops early and "" has no digits, so both fail.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 255) return false;
    if (parts == 0 && value != 127) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
    // A trailing dot, as in "127.0.0.1.", is refused.
    if (host.empty()) return false;
  }
  // Short forms fail here: "127.1" has only two parts.
  return parts == 4;
}

}  // namespace

bool isSecureOrLoopbackURL(std::string_view url) {
  const std::string lower = lowercase(url.substr(0, 8));
  if (lower.starts_with("https://")) return url.size() > 8 && url[8] != '/';
  if (!lower.starts_with("http://")) return false;
  std::string_view authority = url.substr(7);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    // The brackets stay on, to match "[::1]" below.
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return host == "[::1]" || lowercase(host) == "localhost" || isLoopbackIPv4(host);
}

}  // namespace platform
