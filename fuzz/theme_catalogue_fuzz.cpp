// Theme catalogues and pack details of any content, as the theme store sends them: each entry
// is read or dropped, never stopping the process; a pack it accepts names where to fetch it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Orvala/ThemeGallery/ThemePackProvider.h"
#include "Platform/foundation/JSON.h"
#include "support/FuzzFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzzsupport::scratch();
  auto catalogue = platform::JSONValue::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!catalogue || !catalogue->isObject()) return 0;
  for (const auto& key : catalogue->keys()) {
    if (auto details = orvala::ThemePackDetails::fromJSON((*catalogue)[key]); details && details->href.empty())
      __builtin_trap();
  }
  return 0;
}
