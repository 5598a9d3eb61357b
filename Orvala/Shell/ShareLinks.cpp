/*
 * Builds percent-encoded compose links and passes URLs to the application, keeping no state
 * between calls. composeSocialPost prefers the app link and falls back to the web page, while
 * openURLString checks only the form of its link.
 */
#include "Orvala/Shell/ShareLinks.h"

#include <cctype>

#include "Orvala/Shell/AppAddresses.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"

namespace orvala {
namespace {

// Explicit ASCII ranges keep the result independent of the C locale, unlike std::isalnum.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string percentEncodedQueryValue(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  // The worst case is three characters per byte, so the string never has to grow in the loop.
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside `hex`; as
    // unsigned it gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0x0F];
    }
  }
  return encoded;
}

std::string socialPostAppURL(std::string_view text) {
  return "twitter://post?message=" + percentEncodedQueryValue(text);
}

std::string socialPostWebURL(std::string_view text) {
  return socialNetworkWebHost() + "/intent/tweet?text=" + percentEncodedQueryValue(text);
}

void composeSocialPost(std::string_view text) {
  auto& application = platform::Application::sharedApplication();
  const std::string appLink = socialPostAppURL(text);
  if (application.canOpenURL(appLink)) {
    application.openURL(appLink);
    return;
  }
  application.openURL(socialPostWebURL(text));
}

void openURLString(const std::string& link) {
  auto& application = platform::Application::sharedApplication();
  // A URL begins with a scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
  const std::size_t colon = link.find(':');
  bool isURL = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(link[0]));
  for (std::size_t i = 1; isURL && i < colon; ++i) {
    const auto c = static_cast<unsigned char>(link[i]);
    isURL = std::isalnum(c) || c == '+' || c == '-' || c == '.';
  }
  // "note: buy milk" passes the scheme test, since "note" is a valid scheme, and is refused here
  // for its spaces.
  if (!isURL || link.find_first_of(" \t\r\n") != std::string::npos) {
    platform::systemLog("openURLString: not a URL: " + link);
    return;
  }
  application.openURL(link);
}

}  // namespace orvala
