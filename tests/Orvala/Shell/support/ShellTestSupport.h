#pragma once
// The app shell's tests: one platform root for the whole test program (the app-group container
// is looked up once per process), emptied before each test, with a virtual clock, an empty main
// run loop, a fresh application and the app's storyboards registered.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Orvala/Shell/AppDelegate.h"
#include "Platform/foundation/Clock.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The process-wide root; its app bundle says build "42".
  static const std::filesystem::path& root();

  // The system's list of keyboards: with or without this keyboard (absent: no list at all).
  void setKeyboardAdded(bool added);
  void removeKeyboardList();
  // What the keyboard leaves in the shared container when it is shown.
  void writeProofFile();

  // Launches the application with the app's delegate and settles.
  std::shared_ptr<AppDelegate> launch();
  // Runs the main loop for `seconds` of virtual time (presentations take 0.3 s).
  void settle(double seconds = 1.0);
  // A tap at a window point.
  void tap(platform::Window& window, platform::Point point);
  // A tap on the centre of `view`.
  void tap(const platform::View& view);

  std::shared_ptr<platform::VirtualClock> clock_;
  std::unique_ptr<platform::ScopedClock> scopedClock_;
};

}  // namespace orvala::testing
