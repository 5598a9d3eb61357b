/*
 * Reads the app's outside addresses from the bundle on each call and trims them so that callers
 * can append paths.
 */
#include "Orvala/Shell/AppAddresses.h"

#include <optional>
#include <string_view>

#include "OrvalaKeyboard/Settings/OrvalaSetting.h"
#include "Platform/foundation/Bundle.h"

namespace orvala {
namespace {

std::string bundleSetting(const char* key, const char* fallback) {
  const std::optional<platform::PlistValue> value = platform::Bundle::main()->objectForInfoDictionaryKey(key);
  // A missing key, a value that is not a string and an empty string all give the fallback.
  if (value) {
    if (const std::string* text = value->string(); text && !text->empty()) return *text;
  }
  return fallback;
}

// Lets fullAccessHelpPage append "/fullaccess" without doubling the slash.
std::string withoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

}  // namespace

std::string makerWebSite() { return withoutTrailingSlash(bundleSetting("OrvalaMakerWebSite", kMakerWebSite)); }

std::string makerWebSiteDomain() {
  std::string site = makerWebSite();
  const std::size_t scheme = site.find("://");
  if (scheme != std::string::npos) site.erase(0, scheme + 3);
  const std::size_t path = site.find('/');
  if (path != std::string::npos) site.erase(path);
  return site;
}

std::string fullAccessHelpPage() { return makerWebSite() + "/fullaccess"; }

std::string makerAccountName() { return bundleSetting("OrvalaMakerAccountName", "orvala"); }

std::string socialNetworkWebHost() {
  return withoutTrailingSlash(bundleSetting("OrvalaSocialWebHost", "https://twitter.com"));
}

}  // namespace orvala
