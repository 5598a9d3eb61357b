/*
 * Turns a region code into a web-domain suffix: a short table of exceptions is consulted first,
 * and a code outside it is lower-cased behind a point. The current-locale form only forwards to
 * the per-locale one, so both follow the same path.
 */
#include "OrvalaKeyboard/Foundation/RegionDomain.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

const std::map<std::string, std::string>& specialDomains() {
  static const std::map<std::string, std::string> table = {
      {"US", ".gov"},  {"GB", ".co.uk"}, {"AR", "com.ar"}, {"AU", "com.au"}, {"BR", "com.br"},
      {"ID", "co.id"}, {"IL", "co.il"},  {"JP", "co.jp"},  {"KR", "co.kr"},  {"TR", "com.tr"},
  };
  return table;
}

}  // namespace

std::optional<std::string> topLevelDomainForLocale(const platform::Locale& locale) {
  const auto country = locale.countryCode();
  if (!country) return std::nullopt;
  std::string result;
  // The match is exact and case-sensitive: "GB" finds ".co.uk", while "FR" misses and becomes
  // ".fr" below.
  if (const auto found = specialDomains().find(*country); found != specialDomains().end()) {
    result = found->second;
  } else {
    std::string lower = *country;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    result = "." + lower;
  }
  if constexpr (DEVELOPMENT) platform::systemLog("TLD for current locale: " + result);
  return result;
}

std::optional<std::string> topLevelDomain() { return topLevelDomainForLocale(platform::Locale::current()); }

}  // namespace orvala
