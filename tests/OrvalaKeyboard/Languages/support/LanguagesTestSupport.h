#pragma once
// Shared ground for the language tests.
//
// The shared container's path is fixed once per process, so the whole test program uses one
// platform root; every test starts from an empty container, shared suite and caches folder, and
// gets a fresh scratch folder of its own. The main bundle holds the keyboard definitions of
// Resources/ (and the English data of the build, when it has been built).

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala::testing {

std::filesystem::path testRoot();
// The main bundle used by the tests.
std::filesystem::path bundleDirectory();
// The English reference data of the build, or empty when it has not been built.
std::filesystem::path builtEnglishData();

// A property-list value from JSON text (objects keep their key order), for definition fixtures.
platform::PlistValue plistFromJSON(const std::string& json);
platform::PlistDictionary plistDictionaryFromJSON(const std::string& json);

class LanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A pack folder "LanguagePacks/<folder>" with the given "info.json" text (none when empty).
  void installPack(const std::string& folder, const std::string& infoJSON);
  static std::string infoJSON(const std::string& shortName, const std::string& name);

  std::filesystem::path scratch;

 private:
  platform::TemporaryDirectory scratchFolder_{"orvala-languages-test"};
};

}  // namespace orvala::testing
