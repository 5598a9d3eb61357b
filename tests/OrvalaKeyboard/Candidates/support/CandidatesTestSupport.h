#pragma once
// Fixtures for the candidate bar and emoji board tests: a fresh platform root, the repository's
// built-in theme, a virtual clock with an empty main loop, a window, a receiver that records what
// the bar tells it, and a log sink that keeps the system log lines.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/Candidate.h"
#include "OrvalaKeyboard/TextEngine/Candidates.h"
#include "Platform/foundation/Log.h"
#include "Platform/support/TempRoot.h"
#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

// Points the main bundle at the repository's Resources (Themes.plist and its images) before the
// theme manager is first made.
void useRepositoryBundle();

// What a CandidateEventReceiver was told, in order: "select <text> <score>" and "forget <text>".
class RecordingReceiver : public CandidateEventReceiver {
 public:
  void handleCandidateSelectedEvent(Candidates& list, const Candidate& candidate) override;
  void forgetCandidateEvent(const std::string& text) override;
  std::vector<std::string> events;
  Candidates* lastList = nullptr;
};

// Keeps the system log's lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  int count(const std::string& line) const;

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<platform::LogSink> previous_;
};

// A candidate list owned by a shared pointer, as the text engine's is.
std::shared_ptr<Candidates> makeList(const std::vector<std::string>& texts, const std::string& literal = "",
                                     std::optional<int> selected = std::nullopt);

// A virtual clock, a platform root and the built-in theme for one test.
class ViewTestBase : public ::testing::Test {
 protected:
  ViewTestBase() { useRepositoryBundle(); }
  platform::testing::TouchClock clock;
  platform::testing::TempRoot root;
  // Times in the helpers count from `origin` seconds after the clock's start; setOriginNow()
  // makes the present that origin.
  double origin = 0;
  void setOriginNow();
  // Runs the main loop up to `time` after the origin.
  void runTo(double time) { clock.runTo(origin + time); }
  // A tap at `point` (window coordinates) lasting `hold` seconds, from time `at`.
  void tap(platform::Window& window, platform::Point point, double at, double hold = 0.05);
  // A finger held on `point` from `at` for `hold` seconds.
  void press(platform::Window& window, platform::Point point, double at, double hold);
};

}  // namespace orvala::testing
