#pragma once
// The web-domain suffix for a region, used to build links to regional web sites.

#include <optional>
#include <string>

#include "Platform/foundation/Locale.h"

namespace orvala {

// The suffix for the current locale's region, or nothing when the locale names no region.
std::optional<std::string> topLevelDomain();

// The same for a given locale. A handful of regions have their own suffix (some with a leading
// point, some without, as listed); every other region gives "." and its code in lower case.
std::optional<std::string> topLevelDomainForLocale(const platform::Locale& locale);

}  // namespace orvala
