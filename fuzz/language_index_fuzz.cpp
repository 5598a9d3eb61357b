// Language indexes of any content, as the store sends them: the fetcher's check and the store
// screen's lists read them or drop them, never stopping the process.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Orvala/LanguagePacks/LanguageJSONFetcher.h"
#include "Orvala/LanguagePacks/LanguageStoreLists.h"
#include "Platform/foundation/JSON.h"
#include "support/FuzzFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzzsupport::scratch();
  auto index = platform::JSONValue::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!index || !orvala::LanguageJSONFetcher::isLanguageIndex(*index)) return 0;
  (void)orvala::availableLanguageObjects(index.value());
  return 0;
}
