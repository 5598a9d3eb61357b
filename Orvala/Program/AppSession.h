#pragma once
// One run of the app on this machine: the device laid out, the keyboard host (when the plug-in
// loads), the application launched with the app's delegate, and the scripted user: taps, swipes,
// typing, leaving and returning, what the screen shows after each step and the PNG pictures of
// it. Headless runs keep time on a virtual clock, so a run is the same every time; a windowed
// run (WindowFrontEnd.h) keeps real time. Main thread only.

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "Orvala/Program/AppKeyboard.h"
#include "Orvala/Program/AppScript.h"
#include "Orvala/Shell/AppDelegate.h"
#include "Platform/foundation/Clock.h"

namespace orvala::program {

struct SessionOptions {
  std::filesystem::path pictures;           // the app's pictures (Resources/App)
  std::filesystem::path keyboardPlugin;     // the keyboard plug-in; empty: none
  std::filesystem::path keyboardResources;  // what the keyboard reads from its bundle (Resources/)
  std::filesystem::path keyboardData;       // its English language data
  std::optional<std::string> deviceModel;
  std::filesystem::path framesFolder;  // a PNG after each command, when set
  bool virtualTime = true;
};

class AppSession {
 public:
  // Lays out the device and launches the app; a failure says why it cannot.
  platform::Status start(const SessionOptions& options);
  // Runs the commands of `script` one by one, describing the screen after each; false when a
  // line is not a command (its number and the reason are printed) and the script stops there.
  bool runScript(std::istream& script);
  // Runs one command and describes the screen; false for a command that could not be done (the
  // reason is printed).
  bool run(const ScriptCommand& command);
  // Ends the app.
  void finish();

  platform::Window& window() { return *delegate_->window(); }
  // Where a finger lands: the front alert's window while one is up, else the app's.
  platform::Window& touchedWindow();
  // The screen drawn with the alerts over it.
  bool drawScreen(const std::filesystem::path& file);
  // What the screen shows now (and the URLs opened since the last report).
  void report();
  // Lets `seconds` of time pass on the main run loop.
  void settle(double seconds);

 private:
  // The steps of a command: a failure says why it could not be done.
  platform::Status tapAt(platform::Point point);
  platform::Status tapNamed(const std::string& name);
  // `where` is "S[.R]", or "S" with the row's `title`.
  platform::Status tapRow(const std::string& where, const std::optional<std::string>& title);
  // The front table's row "S[.R]" (or section S's row titled `title`) scrolled into view, in
  // window coordinates; a failure when there is no such row.
  platform::Result<platform::Rect> rowOnScreen(const std::string& where, const std::optional<std::string>& title);
  platform::Status tapItem(const std::string& where);
  // The thing named `name` in the header of the front grid's section.
  platform::Status tapInHeader(int section, const std::string& name);
  void swipe(bool towardsNextPage);
  // "left", "right" or "down" through the point (the window's middle when none).
  void swipeThrough(const std::string& direction, std::optional<platform::Point> through);
  void swipeAcross(platform::Point from, platform::Point to);
  platform::Status swipeRow(const std::string& where, const std::optional<std::string>& title);
  platform::Status waitFor(const std::string& text);
  // The app runs for `seconds` of real time (what other threads deliver arrives meanwhile).
  void idle(double seconds);
  platform::Status back();
  platform::Status type(const std::string& text);
  // The front scroll view's offset: x, and y (within its vertical range) when given.
  platform::Status scrollTo(double x, std::optional<double> y);
  void reportOpenedURLs();

  SessionOptions options_;
  std::shared_ptr<platform::VirtualClock> clock_;
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  std::unique_ptr<AppKeyboard> keyboard_;
  std::shared_ptr<AppDelegate> delegate_;
  std::size_t urlsReported_ = 0;
  int frame_ = 0;
  bool finished_ = false;
};

}  // namespace orvala::program
