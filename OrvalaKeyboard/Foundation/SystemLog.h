#pragma once
// The keyboard's lines for the system log (the state machine's debug lines, diagnostics).

#include <string_view>

namespace orvala {

void systemLog(std::string_view line);

}  // namespace orvala
