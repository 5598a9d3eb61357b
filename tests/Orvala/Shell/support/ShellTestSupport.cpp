/*
 * Gives the shell tests a platform of their own: a temporary root on disk, a virtual clock,
 * emptied settings and simulated touches. The root and its bundle are made once per process, while
 * SetUp() returns the shared objects to a known state before each test. A test then stores what
 * the app should find, calls launch(), and drives the screens with tap() and settle(). Stored
 * state has to come before the launch, because the first screens are chosen from it.
 */
#include "Orvala/Shell/support/ShellTestSupport.h"

#include <fstream>

#include "Orvala/Shell/AppStoryboards.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala::testing {

namespace fs = std::filesystem;

namespace {

// Empties the contents inside the store and accepts a null store, as for a suite that could not be
// opened.
void clearStore(const std::shared_ptr<platform::UserDefaults>& store) {
  if (store) store->update([](platform::PlistDictionary& contents) { contents = platform::PlistDictionary(); });
}

}  // namespace

const fs::path& ShellTest::root() {
  // A static local is initialised on the first call only, so every test in the process shares this
  // directory.
  static platform::TemporaryDirectory* directory = [] {
    auto* made = new platform::TemporaryDirectory("orvala-shell-test");
    // Set before the bundle and the stores are used, since their paths lie under this root.
    platform::setPlatformRoot(made->path());
    const fs::path bundle = made->path() / "Bundles" / "Orvala";
    fs::create_directories(bundle);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // bundle is used.
    std::ofstream(bundle / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                            "<key>CFBundleVersion</key><string>42</string></dict></plist>\n";
    // The app's pictures, as the program's bundle has them.
    for (const auto& picture : fs::directory_iterator(fs::path(ORVALA_SOURCE_DIR) / "Resources" / "App")) {
      fs::create_symlink(picture.path(), bundle / picture.path().filename());
    }
    platform::Bundle::setMainBundlePath(bundle);
    // Removes the directory at normal exit. The pointer is static, so the handler needs no capture
    // and finds it assigned by then.
    std::atexit([] { delete directory; });
    return made;
  }();
  return directory->path();
}

void ShellTest::SetUp() {
  // First, because the stores and the proof file cleared below are located under the root.
  root();
  // Drops work left by an earlier test before the new clock could make it due.
  platform::RunLoop::main().reset();
  clock_ = std::make_shared<platform::VirtualClock>();
  scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
  platform::Application::sharedApplication().reset();
  platform::AlertView::dismissAll();
  // Cleared before registering, so each test starts with one fresh set.
  platform::Storyboard::removeAllStoryboards();
  registerAppStoryboards();
  // The default device, with a screen of 375 by 667 points, on which most positions in the tests
  // are based.
  platform::Device::setHardwareModelIdentifier("iPhone7,2");
  clearStore(platform::UserDefaults::suite(applicationGroupIdentifier));
  // The global domain holds the system's keyboard list, so a test begins with no list at all.
  clearStore(platform::UserDefaults::globalDomain());
  clearStore(platform::UserDefaults::standard());
  std::error_code ec;
  // The form with an error code does not throw, whether or not an earlier test left the file.
  fs::remove(proof_file_url(), ec);
}

void ShellTest::TearDown() {
  platform::AlertView::dismissAll();
  platform::Application::sharedApplication().reset();
  platform::RunLoop::main().reset();
  platform::Device::setHardwareModelIdentifier(std::nullopt);
  // Last, so that the resets above still run under the virtual clock.
  scopedClock_.reset();
}

void ShellTest::setKeyboardAdded(bool added) {
  if (added) {
    ASSERT_TRUE(platform::addSystemKeyboard(kKeyboardExtensionBundleIdentifier));
  } else {
    // Adding another keyboard first makes sure a list exists, so the result is a list without this
    // keyboard and not a missing one.
    ASSERT_TRUE(platform::addSystemKeyboard("com.example.other"));
    ASSERT_TRUE(platform::removeSystemKeyboard(kKeyboardExtensionBundleIdentifier));
  }
}

void ShellTest::removeKeyboardList() { clearStore(platform::UserDefaults::globalDomain()); }

// An empty file is enough here: nothing is written into it.
void ShellTest::writeProofFile() { std::ofstream(proof_file_url()).close(); }

std::shared_ptr<AppDelegate> ShellTest::launch() {
  auto delegate = std::make_shared<AppDelegate>();
  platform::Application::sharedApplication().launch(delegate);
  // Lets a screen presented by the launch finish its transition before the test looks for it.
  settle();
  return delegate;
}

void ShellTest::settle(double seconds) { platform::RunLoop::main().runFor(seconds); }

void ShellTest::tap(platform::Window& window, platform::Point point) {
  // The touch is matched to a view by its frame, so pending layout has to be done first.
  window.layoutForDrawing();
  const double t = platform::systemUptime();
  window.sendTouch(t, 1, platform::TouchPhase::Began, point);
  // A press of 50 ms, with the clock and the event time moved by the same amount.
  clock_->advance(0.05);
  window.sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, point);
  settle(0.5);
}

void ShellTest::tap(const platform::View& view) {
  platform::Window* window = view.window();
  ASSERT_NE(window, nullptr);
  window->layoutForDrawing();
  const platform::Rect b = view.bounds();
  // Aims at the middle of the bounds, whose origin is not zero in a scrolled view; null as the
  // target converts to window coordinates. The touch goes through normal hit testing, so a view
  // that takes no touches passes it to what lies behind, as with the switch in a settings row.
  tap(*window, view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr));
}

}  // namespace orvala::testing
