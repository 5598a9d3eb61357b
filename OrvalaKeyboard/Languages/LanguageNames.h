#pragma once
// The names shown for languages, by short name (the identifier of packs and preferences).

#include <optional>
#include <string>

namespace orvala {

// The display name for an exact, case-sensitive short name ("en", "pt-br"), or nothing.
std::optional<std::string> display_name_for_short_name(const std::string& shortName);

}  // namespace orvala
