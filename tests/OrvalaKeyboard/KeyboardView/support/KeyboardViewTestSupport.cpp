/*
 * Prepares the platform around each keyboard view test and supplies its buttons. Set-up runs the
 * language tests' part first and then fills the bundle with the keyboard's resources; tear-down
 * empties the main run loop before the base class cleans up.
 */
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"

#include <algorithm>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/layers/Transaction.h"

namespace fs = std::filesystem;

namespace orvala::testing {

void KeyboardViewTest::SetUp() {
  LanguagesTest::SetUp();
  // An earlier test's run loop may have been reset with animations still waiting to begin; end
  // that transaction so that this test's animations begin.
  platform::Transaction::flush();
  // A static initialiser runs once per process, so later tests reuse the copied files. Only the
  // images and Themes.plist are taken, and existing copies are overwritten.
  static const bool copied = [] {
    const fs::path resources = fs::path(ORVALA_SOURCE_DIR) / "Resources";
    for (const auto& entry : fs::directory_iterator(resources)) {
      const auto ext = entry.path().extension();
      if (ext != ".png" && entry.path().filename() != "Themes.plist") continue;
      fs::copy_file(entry.path(), bundleDirectory() / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    return true;
  }();
  (void)copied;
}

void KeyboardViewTest::TearDown() {
  platform::RunLoop::main().reset();
  LanguagesTest::TearDown();
}

fs::path picturesDirectory() {
  const fs::path dir(ORVALA_PICTURES_DIR);
  fs::create_directories(dir);
  return dir;
}

std::shared_ptr<KeyboardButton> StandInControlGenerator::controlForControlType(const KeyboardControlType& type) {
  const bool cache = std::find(cached_.begin(), cached_.end(), type) != cached_.end();
  if (cache) {
    auto& kept = store_[type.description()];
    if (!kept) {
      kept = std::make_shared<KeyboardButton>(type);
      ++made;
    }
    // The kept button may still sit in an earlier layout, or be hidden there, so both are undone
    // before it is handed out; other state stays as it was. `made` counts constructions, not
    // requests.
    kept->removeFromSuperview();
    kept->setHidden(false);
    return kept;
  }
  ++made;
  auto button = std::make_shared<KeyboardButton>(type);
  if (type.kind() == KeyboardControlType::Kind::TextInput) button->setTitle(type.text(), platform::ControlStateNormal);
  return button;
}

}  // namespace orvala::testing
