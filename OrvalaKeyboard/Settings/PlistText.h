#pragma once
// The text of a stored value as settings and themes read it: a string as it is, a number as its
// decimal text (a boolean is the number 1 or 0); nothing for any other kind.

#include <optional>
#include <string>

#include "Platform/foundation/PropertyList.h"

namespace orvala {

inline std::optional<std::string> textOfValue(const platform::PlistValue& value) {
  if (auto flag = value.boolean()) return std::string(*flag ? "1" : "0");
  return value.toText();
}

}  // namespace orvala
