/*
 * Gives the language tests a temporary platform root and brings it back to a known state before
 * each test. The root is built once, on first use, with a bundle that holds the keyboard plist
 * and, if it was built, a link to the English data. `SetUp` asks for the root before it touches
 * any other path, then removes packs, mutable data and stored preferences. Tests add packs to the
 * emptied folder with `installPack` and `infoJSON`.
 */
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

#include <nlohmann/json.hpp>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/UserDefaults.h"

namespace fs = std::filesystem;

namespace orvala::testing {
namespace {

// `dir` must stay above `path`: members are initialised in the order of declaration, and `path` is
// read from `dir`.
struct Root {
  platform::TemporaryDirectory dir{"orvala-languages"};
  fs::path path = dir.path();
  Root() {
    platform::setPlatformRoot(path);
    platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
    const fs::path bundle = path / "Bundle";
    fs::create_directories(bundle);
    fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources" / "orvala_keyboards_ios.plist",
                  bundle / "orvala_keyboards_ios.plist");
    const fs::path english = fs::path(ORVALA_BINARY_DIR) / "bundle" / "en";
    // Linked only when the database is there, so `builtEnglishData` can tell from the bundle
    // whether the data was built.
    if (fs::exists(english / "reference.db")) fs::create_directory_symlink(english, bundle / "en");
    platform::Bundle::setMainBundlePath(bundle);
  }
};

Root& root() {
  static Root r;
  return r;
}

// Integers are tested before numbers in general, because `is_number` is true for both and 3 would
// otherwise become 3.0. A JSON null reaches the end and becomes an empty dictionary.
platform::PlistValue convert(const nlohmann::ordered_json& j) {
  if (j.is_boolean()) return platform::PlistValue(j.get<bool>());
  if (j.is_number_integer()) return platform::PlistValue(j.get<std::int64_t>());
  if (j.is_number()) return platform::PlistValue(j.get<double>());
  if (j.is_string()) return platform::PlistValue(j.get<std::string>());
  if (j.is_array()) {
    platform::PlistArray array;
    for (const auto& e : j) array.push_back(convert(e));
    return array;
  }
  platform::PlistDictionary dict;
  for (auto it = j.begin(); it != j.end(); ++it) dict.set(it.key(), convert(it.value()));
  return dict;
}

}  // namespace

fs::path testRoot() { return root().path; }
fs::path bundleDirectory() { return root().path / "Bundle"; }

fs::path builtEnglishData() {
  const fs::path english = bundleDirectory() / "en";
  return fs::exists(english / "reference.db") ? english : fs::path();
}

platform::PlistValue plistFromJSON(const std::string& json) { return convert(nlohmann::ordered_json::parse(json)); }

// The text must hold an object at its top level; an array or a plain value has no dictionary to
// return.
platform::PlistDictionary plistDictionaryFromJSON(const std::string& json) { return *plistFromJSON(json).dictionary(); }

void LanguagesTest::SetUp() {
  (void)testRoot();
  setGlobalLocale("en");
  std::error_code ec;
  fs::remove_all(languagePacksDirectory(), ec);
  fs::remove_all(platform::cachesDirectory() / "OrvalaMutable", ec);
  auto suite = platform::UserDefaults::suite(applicationGroupIdentifier);
  ASSERT_TRUE(suite);
  // The file is removed first and the suite synchronized after it, so that values still held in
  // memory do not reach the next test.
  fs::remove(suite->filePath(), ec);
  suite->synchronize();
  scratch = scratchFolder_.path();
  ASSERT_FALSE(scratch.empty());
}

void LanguagesTest::TearDown() { setGlobalLocale("en"); }

// An empty `info` leaves a folder without a description.
void LanguagesTest::installPack(const std::string& folder, const std::string& info) {
  const fs::path pack = languagePacksDirectory() / folder;
  fs::create_directories(pack);
  if (!info.empty()) {
    ASSERT_TRUE(platform::FileManager::defaultManager().writeFile(pack / "info.json", info));
  }
}

// The arguments are pasted in without escaping, so they must not contain quotes or backslashes.
std::string LanguagesTest::infoJSON(const std::string& shortName, const std::string& name) {
  return R"({"shortname": ")" + shortName + R"(", "name": ")" + name + R"(", "hash": "abc", "href": ")" + shortName +
         R"(.zip", "date": "2026-12-01", "jsonformat": 3})";
}

}  // namespace orvala::testing
