#include "OrvalaKeyboard/Foundation/CollectionHelpers.h"

#include <sstream>

#include "Platform/foundation/Log.h"

namespace orvala {

std::int64_t floorToInt(double value) {
  // 2^63 is exactly representable; every double below it in magnitude converts.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
    platform::fatalError("floorToInt: " + (std::ostringstream() << value).str() + " does not fit a 64-bit integer");
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t floorToInt(float value) { return floorToInt(static_cast<double>(value)); }

}  // namespace orvala
