#include "OrvalaKeyboard/Foundation/BuildFlags.h"

#include <iostream>

namespace orvala {

void debugprint(std::string_view message) {
  if constexpr (DEVELOPMENT) {
    std::cout << message << '\n';
  }
}

}  // namespace orvala
