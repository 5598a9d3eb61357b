/*
 * Gives the key tests one platform root, process identity and main bundle, entered through a
 * global gtest environment that is registered during static initialisation and so runs ahead of
 * the first test.
 */
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala::testing {

void enterKeysTestRoot() {
  static platform::TemporaryDirectory root{"orvala-keys-test"};
  // The initialiser of a local static runs once, so the repeated calls from the fixtures' SetUp
  // change nothing.
  static const bool entered = [] {
    platform::setPlatformRoot(root.path());
    platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
    platform::Bundle::setMainBundlePath(keysResourcesDirectory());
    return true;
  }();
  (void)entered;
}

namespace {

class KeysTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { enterKeysTestRoot(); }
};

// gtest takes ownership of the environment, so it must not be deleted here.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new KeysTestEnvironment);

}  // namespace
}  // namespace orvala::testing
