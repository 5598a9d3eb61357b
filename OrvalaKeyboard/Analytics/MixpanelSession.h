#pragma once
// The usage session controller: records usage sessions, a few keyboard events and each
// session's settings snapshot in the usage database while the user allows usage data, and
// hands all stored records to the analytics client as one "Report" at most once per
// REPORTING_INTERVAL.
//
// Threads: every public method may be called from any thread and returns at once; the work,
// and every field, lives on the analytics queue (ANALYTICS_QUEUE), in the order it was queued.
// So a session's end time and the events queued before it are written before its report is
// built, and the report reads, hands over and deletes its rows in one database transaction:
// rows recorded meanwhile wait for the next report, and a crash loses nothing.
//
// The usage-data setting is read at every record and report: once it is off, the current
// session is ended, nothing more is recorded and nothing is handed to the client, and every row
// recorded before (sessions, their events and settings, reports kept for sending) is deleted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "OrvalaKeyboard/Analytics/AnalyticsClient.h"
#include "OrvalaKeyboard/Analytics/EventType.h"
#include "OrvalaKeyboard/Analytics/Session.h"
#include "OrvalaKeyboard/Analytics/UsageDatabase.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"

namespace platform {
class DispatchQueue;
}

namespace orvala {

// Seconds between reports.
inline constexpr double REPORTING_INTERVAL = DEVELOPMENT ? 3600 : 43200;
// The serial queue "Orvala.AnalyticsQueue", made on first use.
const std::shared_ptr<platform::DispatchQueue>& ANALYTICS_QUEUE();

class MixpanelSession : public std::enable_shared_from_this<MixpanelSession> {
 public:
  static constexpr std::int64_t TAP_CACHE_SIZE = 25;

  // What the session works with; every member left empty takes its default.
  struct Environment {
    std::shared_ptr<UsageDatabase> database;                   // the file UsageDatabase::defaultPath()
    std::shared_ptr<AnalyticsClient> client;                   // a client from the build settings over `database`
    std::shared_ptr<platform::DispatchQueue> queue;            // ANALYTICS_QUEUE()
    std::function<std::string(AttributeType)> attributeValue;  // currentAttributeValue
    std::function<bool()> usageAllowed;                        // the shared setting usageData
  };

  // Makes the session and queues its first new session (and a send of reports kept from before).
  static std::shared_ptr<MixpanelSession> make(Environment environment = {});

  // Ends the current session (when it has a row) and starts a new one.
  void newSession();
  // Writes the session's cached taps and end time, then reports when the interval has passed.
  void endSession();
  // TapPosition events are counted ("1" per tap) and written every TAP_CACHE_SIZE taps and at the
  // end of the session into the session's one tap row; others are written one row each.
  void newEvent(EventType eventType, std::string info, bool updateIfExists = false, bool clearCaches = false);

  const std::shared_ptr<AnalyticsClient>& client() const { return client_; }
  const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }
  const std::shared_ptr<UsageDatabase>& database() const { return database_; }

  // On the analytics queue, inside a transaction of the database: {"Sessions": [...]} of every
  // stored session, and deletes exactly the rows it has read.
  nlohmann::json getReport();

 private:
  explicit MixpanelSession(Environment environment);
  void newSessionStep();
  void endSessionStep();
  void recordEvent(EventType eventType, const std::string& info, bool updateIfExists, bool clearCaches);
  void refreshDefaults();
  void writeConfiguration(std::int64_t sessionRowID);
  void reportIfDue();

  const std::shared_ptr<UsageDatabase> database_;
  const std::shared_ptr<AnalyticsClient> client_;
  const std::shared_ptr<platform::DispatchQueue> queue_;
  const std::function<std::string(AttributeType)> attributeValue_;
  const std::function<bool()> usageAllowed_;

  // Analytics queue only.
  std::int64_t tapCache_ = 0;
  std::unique_ptr<Session> session_;
};

// The keyboard's usage session while usage data is on (main thread).
std::shared_ptr<MixpanelSession> mixpanelSession();
void setMixpanelSession(std::shared_ptr<MixpanelSession> session);

// What the keyboard controller runs at start-up: with usage data on, makes a session on the
// analytics queue, then on the main queue stores it, registers "First Install" with the client
// and identifies the client; with usage data off, lets go of any session and deletes what the
// usage database holds.
void refreshPackageAnalytics(MixpanelSession::Environment environment = {});

}  // namespace orvala
