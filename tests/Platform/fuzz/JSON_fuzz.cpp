// libFuzzer target: any bytes given to the JSON reader give a value or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/foundation/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parsed = platform::JSONValue::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed) {
    (void)parsed->dump();
    for (const auto& key : parsed->keys()) (void)(*parsed)[key].integer();
  }
  return 0;
}
