/*
 * Writes each line to std::clog, followed by a newline.
 */
#include "OrvalaKeyboard/Foundation/SystemLog.h"

#include <iostream>

namespace orvala {

void systemLog(std::string_view line) { std::clog << line << '\n'; }

}  // namespace orvala
