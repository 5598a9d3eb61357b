/*
 * Picks a base address for either store, checks it and gives it a final slash, so a caller can
 * append a relative name directly. Both public lookups run through baseURL and differ in their key
 * and suffix.
 */
#include "Orvala/LanguagePacks/StoreSettings.h"

#include <cstdlib>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/network/URLSecurity.h"

namespace orvala {
namespace {

std::optional<std::string> baseURL(const char* key, std::string_view environmentSuffix) {
  std::optional<std::string> url;
  if (auto defaults = platform::UserDefaults::standard()) url = defaults->stringForKey(key);
  // An empty setting counts as unset. A setting that is present but unusable ends in nullopt
  // below; it does not fall back to the environment.
  if (!url || url->empty()) {
    const char* root = std::getenv(kStoreURLEnvironment);
    url = root && *root ? std::string(root) : defaultStoreURL();
    if (url->back() != '/') url->push_back('/');
    url->append(environmentSuffix);
  }
  if (!isWebURL(*url)) {
    platform::printLine(std::string("the store URL of ") + key + " is not an http or https address: " + *url);
    return std::nullopt;
  }
  if (!platform::isSecureOrLoopbackURL(*url)) {
    platform::printLine(std::string("the store URL of ") + key +
                        " is plain http off the loopback address; a store is reached over https: " + *url);
    return std::nullopt;
  }
  if (url->back() != '/') url->push_back('/');
  return url;
}

}  // namespace

std::string defaultStoreURL() { return "http://127.0.0.1:" + std::to_string(kDefaultStorePort) + "/"; }

bool isWebURL(std::string_view text) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (text.substr(0, scheme.size()) == scheme) {
      const std::string_view rest = text.substr(scheme.size());
      return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == std::string_view::npos;
    }
  }
  return false;
}

std::optional<std::string> languagePackStoreBaseURL() { return baseURL(kLanguageStoreURLKey, ""); }

std::optional<std::string> themeStoreBaseURL() { return baseURL(kThemeStoreURLKey, "themes/"); }

}  // namespace orvala
