/*
 * Checks how the app group's folder shows that the keyboard was opened and has full access, and
 * how the system's keyboard list shows that it is enabled. Most tests pass a folder or a defaults
 * store of their own inside a temporary root. The process-wide URLs are tested in child processes
 * instead, which report back through their exit code or error output.
 */
#include "OrvalaKeyboard/Foundation/AppGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/support/TempRoot.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the callers compare against lists of a single name.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// The file is created empty, so its existence alone is the mark. A container folder that does not
// exist counts as not opened rather than as an error.
TEST(AppGroup, ProofFileMarksAnOpenedKeyboard) {
  platform::testing::TempRoot root;
  const fs::path container = root.path() / "container";
  fs::create_directories(container);
  EXPECT_FALSE(hasKeyboardBeenOpened(container));
  std::ofstream(container / "theorvala").close();
  EXPECT_TRUE(hasKeyboardBeenOpened(container));
  EXPECT_FALSE(hasKeyboardBeenOpened(root.path() / "elsewhere"));
}

// The "keep" file shows that cleaning up spares what was there before. Probing twice and then
// listing the folder shows that neither run left anything behind.
TEST(AppGroup, FullAccessProbeWritesAndCleansUp) {
  platform::testing::TempRoot root;
  const fs::path container = root.path() / "container";
  fs::create_directories(container);
  std::ofstream(container / "keep").close();

  EXPECT_TRUE(checkIfFullAccess(container));
  EXPECT_TRUE(checkIfFullAccess(container));
  EXPECT_EQ(entriesOf(container), std::vector<std::string>{"keep"});  // no probe folder left

  // Where no folder can be made there is no full access.
  EXPECT_FALSE(checkIfFullAccess(root.path() / "missing"));
  EXPECT_FALSE(checkIfFullAccess(container / "keep"));  // a file, not a folder
}

TEST(AppGroup, ProbeNamesAreTenRandomLowercaseLetters) {
  const std::string a = fullAccessProbeName();
  const std::string b = fullAccessProbeName();
  for (const auto& name : {a, b}) {
    // An ASSERT, so a name of the wrong length ends the test before its letters are checked.
    ASSERT_EQ(name.size(), 10u);
    for (char c : name) EXPECT_TRUE(c >= 'a' && c <= 'z') << name;
  }
  EXPECT_NE(a, b);  // equal with probability 26^-10
}

// The container and proof-file URLs are fixed on first use, so each check runs in a fresh
// process of its own.
class AppGroupGlobals : public ::testing::Test {
 protected:
  // In this style GoogleTest runs the test binary again for the death statement. The "fast" style
  // only forks, and the child would inherit URLs already fixed in the parent.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Expectations that fail in the child would not reach the parent, so the checks are gathered in
// `ok` and become exit code 0 or 1. The entitlement is set before the first use of the URLs. The
// last listing holds just the proof file, so the access probe left nothing in the container
// either.
TEST_F(AppGroupGlobals, ContainerAndProofFileComeFromTheGroup) {
  const platform::testing::DeathTestRoot root;
  EXPECT_EXIT(
      {
        root.enter();
        platform::setAppGroupEntitlements({applicationGroupIdentifier});
        const fs::path expected = *platform::appGroupContainer(applicationGroupIdentifier);
        bool ok = orvala_shared_directory_url() == expected && proof_file_url() == expected / "theorvala" &&
                  !hasKeyboardBeenOpened() && checkIfFullAccess();
        std::ofstream(expected / "theorvala").close();
        ok = ok && hasKeyboardBeenOpened() && entriesOf(expected) == std::vector<std::string>{"theorvala"};
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Passes only if the child dies and its error output matches the message. An empty entitlement
// list leaves the group without a container.
TEST_F(AppGroupGlobals, MissingContainerStopsTheProcess) {
  const platform::testing::DeathTestRoot root;
  EXPECT_DEATH(
      {
        root.enter();
        platform::setAppGroupEntitlements({});
        (void)orvala_shared_directory_url();
      },
      "no app-group container for group.com.orvala.OrvalaKeyboard");
}

// A list that is absent or is not an array proves nothing, so the answer is true. Once there is an
// array, the identifier has to be in it as a whole string; entries of other types are passed over.
TEST(KeyboardEnabled, ReadsTheSystemListOfAddedKeyboards) {
  using platform::PlistArray;
  using platform::PlistValue;
  // A `list` of nullopt means that the key is not written at all, which differs from writing an
  // empty array: the first expects true, the second false.
  struct Case {
    const char* name;
    std::optional<PlistValue> list;
    bool expected;
  };
  const std::string id = kKeyboardExtensionBundleIdentifier;
  const std::vector<Case> cases = {
      {"no list: cannot tell", std::nullopt, true},
      {"not an array: cannot tell", PlistValue("com.feldane.Orvala.OrvalaKeyboard"), true},
      {"empty list", PlistValue(PlistArray{}), false},
      {"only other kinds", PlistValue(PlistArray{PlistValue(std::int64_t{1}), PlistValue(true)}), false},
      {"other keyboards", PlistValue(PlistArray{PlistValue("en_US@sw=QWERTY"), PlistValue("com.example.kb")}), false},
      {"listed last", PlistValue(PlistArray{PlistValue(std::int64_t{3}), PlistValue("en_US"), PlistValue(id)}), true},
      {"listed first", PlistValue(PlistArray{PlistValue(id), PlistValue("en_US")}), true},
      {"a prefix is not a match", PlistValue(PlistArray{PlistValue(id + ".Other")}), false},
  };
  platform::testing::TempRoot root;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, defaults0.plist to defaults7.plist, so a list stored by one
    // case cannot be seen by the next.
    platform::UserDefaults defaults(root.path() / ("defaults" + std::to_string(n++) + ".plist"));
    if (c.list) {
      ASSERT_TRUE(defaults.setObject("AppleKeyboards", *c.list));
    }
    EXPECT_EQ(isCustomKeyboardEnabled(defaults), c.expected);
  }
}

// Adding another keyboard turns the answer from true to false, because a list now exists and lacks
// this one. The identifier is added twice but removed once, so the last check would fail if a
// second entry stayed behind.
TEST(KeyboardEnabled, FollowsTheUserAddingAndRemovingTheKeyboard) {
  platform::testing::TempRoot root;
  EXPECT_TRUE(isCustomKeyboardEnabled());  // no list yet
  ASSERT_TRUE(platform::addSystemKeyboard("en_US@sw=QWERTY"));
  EXPECT_FALSE(isCustomKeyboardEnabled());
  ASSERT_TRUE(platform::addSystemKeyboard(kKeyboardExtensionBundleIdentifier));
  ASSERT_TRUE(platform::addSystemKeyboard(kKeyboardExtensionBundleIdentifier));  // no duplicate
  EXPECT_TRUE(isCustomKeyboardEnabled());
  ASSERT_TRUE(platform::removeSystemKeyboard(kKeyboardExtensionBundleIdentifier));
  EXPECT_FALSE(isCustomKeyboardEnabled());
}

}  // namespace
}  // namespace orvala
