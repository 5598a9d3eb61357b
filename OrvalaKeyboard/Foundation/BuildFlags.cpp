/*
 * Prints debug messages in development builds; otherwise a call does nothing.
 */
#include "OrvalaKeyboard/Foundation/BuildFlags.h"

#include "Platform/foundation/Log.h"

namespace orvala {

void debugprint(std::string_view message) {
  if constexpr (DEVELOPMENT) {
    platform::printLine(message);
  }
}

}  // namespace orvala
