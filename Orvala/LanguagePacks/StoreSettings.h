#pragma once
// Where the app's two stores are: the language-pack store (its index and pack archives) and the
// theme store (the theme catalogue, its pictures and the theme-pack archives). Each is a base
// URL, an absolute http or https address of a folder, read on every call from the app's own
// defaults, else from the environment, else the loopback store at its default port
// (tools/orvala-store started with only its folder):
//   "LanguagePackStoreURL"   else $ORVALA_STORE_URL                        else defaultStoreURL()
//   "ThemeStoreURL"          else $ORVALA_STORE_URL followed by "themes/"  else defaultStoreURL() "themes/"
// A base without its final "/" gets one. Nothing (and a log line) when the URL set is not usable.

#include <optional>
#include <string>
#include <string_view>

namespace orvala {

inline constexpr const char* kLanguageStoreURLKey = "LanguagePackStoreURL";
inline constexpr const char* kThemeStoreURLKey = "ThemeStoreURL";
inline constexpr const char* kStoreURLEnvironment = "ORVALA_STORE_URL";
// The port tools/orvala-store listens on unless told otherwise (a build setting).
inline constexpr int kDefaultStorePort = ORVALA_DEFAULT_STORE_PORT;

// The loopback store at kDefaultStorePort: "http://127.0.0.1:8470/".
std::string defaultStoreURL();
std::optional<std::string> languagePackStoreBaseURL();
std::optional<std::string> themeStoreBaseURL();

// An absolute http:// or https:// URL with a host part. A store's own address must also be
// https or on the loopback address (platform::isSecureOrLoopbackURL).
bool isWebURL(std::string_view text);

}  // namespace orvala
