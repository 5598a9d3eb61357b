// libFuzzer target: any bytes given to the property-list reader give a tree or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parsed = platform::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed) {
    // What was read can be written again.
    (void)platform::serializePropertyList(*parsed, platform::PlistFormat::Binary);
  }
  return 0;
}
