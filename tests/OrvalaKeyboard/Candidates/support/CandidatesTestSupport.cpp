/*
 * Supplies the recorders, candidate lists and timed touches that the candidate bar and emoji board
 * tests share. Recorders turn calls and log lines into strings that tests can compare, and touches
 * are sent at times counted from a movable origin on the virtual clock.
 */
#include "CandidatesTestSupport.h"

#include <filesystem>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"

namespace orvala::testing {

void useRepositoryBundle() {
  platform::Bundle::setMainBundlePath(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources");
}

void RecordingReceiver::handleCandidateSelectedEvent(Candidates& list, const Candidate& candidate) {
  // Only the address is kept, to tell which list was meant; the receiver does not keep the list
  // alive.
  lastList = &list;
  char score[32];
  // %g prints no trailing zeros, so a score of 0.25 is recorded as "0.25".
  std::snprintf(score, sizeof score, "%g", static_cast<double>(candidate.score));
  events.push_back("select " + candidate.text + " " + score);
}

void RecordingReceiver::forgetCandidateEvent(const std::string& text) { events.push_back("forget " + text); }

class LogCapture::Sink : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view line) override {
    std::lock_guard<std::mutex> lock(mutex);
    lines.emplace_back(line);
  }
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

// The sink in place before is remembered and put back by the destructor, so nested captures must
// end in reverse order.
LogCapture::LogCapture() : sink_(std::make_shared<Sink>()), previous_(platform::logSink()) {
  platform::setLogSink(sink_);
}

LogCapture::~LogCapture() { platform::setLogSink(previous_); }

std::vector<std::string> LogCapture::lines() const {
  // The lines are copied under the same lock that write() takes, so a line logged meanwhile cannot
  // disturb the copy.
  std::lock_guard<std::mutex> lock(sink_->mutex);
  return sink_->lines;
}

int LogCapture::count(const std::string& line) const {
  int n = 0;
  for (const auto& l : lines()) n += l == line;
  return n;
}

std::shared_ptr<Candidates> makeList(const std::vector<std::string>& texts, const std::string& literal,
                                     std::optional<int> selected) {
  auto list = std::make_shared<Candidates>();
  std::vector<Candidate> candidates;
  // Scores halve from 0.5, so three texts get 0.5, 0.25 and 0.125 and each can be told apart in a
  // recorded event.
  float score = 0.5f;
  for (const auto& t : texts) {
    candidates.emplace_back(t, score, 0.25f, 0.125f);
    score /= 2;
  }
  // An empty literal means that the list has none.
  list->update(candidates, literal.empty() ? std::nullopt : std::optional<Candidate>(Candidate(literal, 0.01f)));
  if (selected) list->selectCandidate(selected);
  return list;
}

// If the clock started at uptime 1000 and it is now 1000.4, the origin becomes 0.4.
void ViewTestBase::setOriginNow() { origin = platform::systemUptime() - clock.uptimeAt(0); }

void ViewTestBase::tap(platform::Window& window, platform::Point point, double at, double hold) {
  press(window, point, at, hold);
}

void ViewTestBase::press(platform::Window& window, platform::Point point, double at, double hold) {
  // The window lays out before each touch, as it does before each frame on screen.
  for (const auto& [time, phase] :
       {std::pair{at, platform::TouchPhase::Began}, std::pair{at + hold, platform::TouchPhase::Ended}}) {
    runTo(time);
    window.layoutIfNeeded();
    // runTo() adds the origin itself, but uptimeAt() does not, so it is added here to give the
    // touch the time just reached. Both phases use touch 1, which makes them one finger.
    window.sendTouch(clock.uptimeAt(origin + time), 1, phase, point);
  }
}

}  // namespace orvala::testing
