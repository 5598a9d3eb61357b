/*
 * Keeps the user's keyboards and their full-access grants as two arrays of identifiers in the
 * global defaults domain. Changes edit the domain inside a single update call, so a keyboard and
 * its grant are handled together, while queries copy the strings out. Nothing is cached here, so
 * each query asks the defaults again.
 */
#include "Platform/keyboardhost/SystemKeyboards.h"

#include <algorithm>

#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/UserDefaults.h"

namespace platform {
namespace {

// The list under `key` as stored; a value of another kind is replaced by a fresh list.
PlistArray& listIn(PlistDictionary& domain, const char* key) {
  // Looked up again after the set, so that the reference returned is to the array stored in the
  // domain and edits to it reach the update.
  PlistValue* value = domain.find(key);
  if (!value || !value->isArray()) {
    domain.set(key, PlistArray{});
    value = domain.find(key);
  }
  return *value->array();
}

bool contains(const PlistArray& list, const PlistValue& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Removes all equal entries, not just the first, so a list that holds duplicates is cleaned as
// well.
void erase(PlistArray& list, const PlistValue& entry) {
  list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

std::vector<std::string> stringsUnder(const char* key) {
  std::vector<std::string> names;
  if (const auto list = UserDefaults::globalDomain()->arrayForKey(key)) {
    for (const PlistValue& entry : *list)
      if (const std::string* name = entry.string()) names.push_back(*name);
  }
  return names;
}

}  // namespace

Status addSystemKeyboard(const std::string& bundleIdentifier) {
  return UserDefaults::globalDomain()->update([&](PlistDictionary& domain) {
    PlistArray& list = listIn(domain, kSystemKeyboardsKey);
    const PlistValue entry(bundleIdentifier);
    if (!contains(list, entry)) list.push_back(entry);
  });
}

Status removeSystemKeyboard(const std::string& bundleIdentifier) {
  return UserDefaults::globalDomain()->update([&](PlistDictionary& domain) {
    const PlistValue entry(bundleIdentifier);
    erase(listIn(domain, kSystemKeyboardsKey), entry);
    // The grants are only looked up, not created: removing a keyboard leaves no empty grant array
    // behind where there was none.
    if (PlistValue* granted = domain.find(kFullAccessKeyboardsKey); granted && granted->isArray())
      erase(*granted->array(), entry);
  });
}

std::vector<std::string> systemKeyboards() { return stringsUnder(kSystemKeyboardsKey); }

Status setSystemKeyboardFullAccess(const std::string& bundleIdentifier, bool allowed) {
  // Carries the finding out of the update, whose callback returns nothing.
  bool listed = true;
  const Status stored = UserDefaults::globalDomain()->update([&](PlistDictionary& domain) {
    const PlistValue entry(bundleIdentifier);
    const PlistValue* keyboards = domain.find(kSystemKeyboardsKey);
    listed = keyboards && keyboards->isArray() && contains(*keyboards->array(), entry);
    // Returns before listIn, so a refused grant does not even create the array. Withdrawing goes
    // on for an unlisted keyboard too, which clears a leftover grant.
    if (allowed && !listed) return;
    PlistArray& granted = listIn(domain, kFullAccessKeyboardsKey);
    // Erasing before appending keeps the entry single however often access is allowed.
    erase(granted, entry);
    if (allowed) granted.push_back(entry);
  });
  // A failed write is reported ahead of the refusal.
  if (!stored) return stored;
  if (allowed && !listed)
    return Status::failure("cannot allow full access to " + bundleIdentifier + ": the keyboard has not been added");
  return Status::ok();
}

// Checks both arrays, so a grant left over for a keyboard that is no longer listed counts for
// nothing.
bool systemKeyboardHasFullAccess(const std::string& bundleIdentifier) {
  const auto added = systemKeyboards();
  const auto granted = stringsUnder(kFullAccessKeyboardsKey);
  return std::find(added.begin(), added.end(), bundleIdentifier) != added.end() &&
         std::find(granted.begin(), granted.end(), bundleIdentifier) != granted.end();
}

}  // namespace platform
