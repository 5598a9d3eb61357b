#include "Platform/keyboardhost/SystemKeyboards.h"

#include <algorithm>

#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/UserDefaults.h"

namespace platform {
namespace {

// The list as stored; a value of another kind is replaced by a fresh list.
PlistArray& listIn(PlistDictionary& domain) {
  PlistValue* value = domain.find(kSystemKeyboardsKey);
  if (!value || !value->isArray()) {
    domain.set(kSystemKeyboardsKey, PlistArray{});
    value = domain.find(kSystemKeyboardsKey);
  }
  return *value->array();
}

}  // namespace

Status addSystemKeyboard(const std::string& bundleIdentifier) {
  return UserDefaults::globalDomain()->update([&](PlistDictionary& domain) {
    PlistArray& list = listIn(domain);
    const PlistValue entry(bundleIdentifier);
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
  });
}

Status removeSystemKeyboard(const std::string& bundleIdentifier) {
  return UserDefaults::globalDomain()->update([&](PlistDictionary& domain) {
    PlistArray& list = listIn(domain);
    const PlistValue entry(bundleIdentifier);
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
  });
}

}  // namespace platform
