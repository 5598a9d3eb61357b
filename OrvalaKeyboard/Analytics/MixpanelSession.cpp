/*
 * Runs the life of a usage session as steps on one serial queue: start, settings snapshot, events,
 * end and report. Public calls only queue a step; the private step methods do the work and share
 * session_ and tapCache_ without a lock, so they must run on that queue. Taps gather in tapCache_
 * and reach the database in batches, while other events are written directly. Ending a session
 * writes the remaining taps, then the end time, and only then considers a report, since the report
 * deletes the rows it reads. Each step checks the usage setting for itself, because it may change
 * while steps wait.
 */
#include "OrvalaKeyboard/Analytics/MixpanelSession.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "OrvalaKeyboard/Analytics/KeyboardEvent.h"
#include "OrvalaKeyboard/Analytics/SessionConfiguration.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

// An optionally signed decimal integer, else 0.
std::int64_t integerValue(const std::string& text) {
  // std::from_chars accepts a leading minus but no plus, so the plus is removed first. The whole
  // text must be consumed: "+12" gives 12, while "12a", "" and a number too large for 64 bits give
  // 0.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return value;
}

nlohmann::json jsonOf(const DatabaseRows& rows) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& row : rows) {
    nlohmann::json map = nlohmann::json::object();
    // Integers and texts go in as they are and dates as text; a value of another kind leaves its
    // key out.
    for (const auto& [key, value] : row) {
      if (auto* number = std::get_if<std::int64_t>(&value)) {
        map[key] = *number;
      } else if (auto* text = std::get_if<std::string>(&value)) {
        map[key] = *text;
      } else if (auto* date = std::get_if<DatabaseDate>(&value)) {
        map[key] = analyticsDateText(date->secondsSince1970);
      }
    }
    list.push_back(std::move(map));
  }
  return list;
}

// Usage data is off: what was recorded goes, events of the tables and reports kept for sending
// alike, so that nothing of it is sent should usage data be turned on again.
void forgetRecordedUsage(UsageDatabase& database) {
  const std::vector<std::string> tables = database.tableNames();
  auto has = [&](const std::string& name) { return std::find(tables.begin(), tables.end(), name) != tables.end(); };
  database.transaction([&] {
    for (const std::string table : {"Session", "EventType", "SessionConfig", AnalyticsClient::kPendingTable}) {
      // A table exists only once its initTable() or the client has made it, and deleting from a
      // missing one would be an error that ends the loop before the later tables.
      if (!has(table)) continue;
      if (platform::Status deleted = database.execute("DELETE FROM " + table); !deleted) {
        platform::systemLog("error " + deleted.message());
        return false;
      }
    }
    return true;
  });
}

std::mutex globalMutex;
std::shared_ptr<MixpanelSession> globalSession;  // guarded by globalMutex

}  // namespace

// The function-local static is initialised once even if several threads make the first call
// together.
const std::shared_ptr<platform::DispatchQueue>& ANALYTICS_QUEUE() {
  static const std::shared_ptr<platform::DispatchQueue> queue =
      platform::DispatchQueue::makeSerial("Orvala.AnalyticsQueue");
  return queue;
}

// database_ is declared before client_ and so is initialised first; the default client relies on
// this to share the session's database. Swapping the two members would hand it an empty pointer.
MixpanelSession::MixpanelSession(Environment environment)
    : database_(environment.database ? environment.database
                                     : std::make_shared<UsageDatabase>(UsageDatabase::defaultPath())),
      client_(environment.client ? environment.client
                                 : AnalyticsClient::make(AnalyticsClientConfiguration::fromBuildSettings(), database_)),
      queue_(environment.queue ? environment.queue : ANALYTICS_QUEUE()),
      attributeValue_(environment.attributeValue ? environment.attributeValue : currentAttributeValue),
      usageAllowed_(environment.usageAllowed ? environment.usageAllowed
                                             : [] { return OrvalaSharedSettingsManager().usageData(); }) {}

// newSession() calls shared_from_this(), which needs an owning shared_ptr, so it cannot move into
// the constructor. The flush is queued after the first session step.
std::shared_ptr<MixpanelSession> MixpanelSession::make(Environment environment) {
  auto session = std::shared_ptr<MixpanelSession>(new MixpanelSession(std::move(environment)));
  session->newSession();
  // Reports kept by an earlier run that could not deliver them.
  session->queue_->async([session] {
    if (session->usageAllowed_()) session->client_->flush();
  });
  return session;
}

void MixpanelSession::newSession() {
  queue_->async([self = shared_from_this()] { self->newSessionStep(); });
}

// The queued step holds a strong reference, so the end time is still written when the caller drops
// its last pointer right after this call.
void MixpanelSession::endSession() {
  queue_->async([self = shared_from_this()] { self->endSessionStep(); });
}

// Holds only a weak reference, unlike the start and end steps: waiting events do not keep a
// released session alive and are dropped with it.
void MixpanelSession::newEvent(EventType eventType, std::string info, bool updateIfExists, bool clearCaches) {
  std::weak_ptr<MixpanelSession> weak = weak_from_this();
  queue_->async([weak, eventType, info = std::move(info), updateIfExists, clearCaches] {
    if (auto self = weak.lock()) self->recordEvent(eventType, info, updateIfExists, clearCaches);
  });
}

void MixpanelSession::newSessionStep() {
  // The old session is closed before session_ is replaced, so cached taps are counted for the
  // session in which they were made.
  if (session_ && session_->index()) endSessionStep();
  if (!usageAllowed_()) {
    session_.reset();
    forgetRecordedUsage(*database_);
    return;
  }
  session_ = std::make_unique<Session>(database_, platform::currentTime(), std::nullopt);
  refreshDefaults();
}

// A stored ID wins over the client's own, which keeps one identity across runs; the client's ID is
// saved only when none is stored. The tables are created here, before any event or settings row of
// this session is written.
void MixpanelSession::refreshDefaults() {
  OrvalaSharedSettingsManager settings;
  auto stored = settings.mixpanelID();
  auto current = client_->distinctId();
  if (!stored) {
    settings.setMixpanelID(current);
  } else if (!current || *current != *stored) {
    client_->identify(*stored);
  }
  if (session_) {
    session_->initTable();
    session_->insert();
  }
  SessionConfiguration(database_).initTable();
  // The snapshot is a step of its own and carries the row ID by value, so its rows belong to this
  // session even if another has started by the time it runs.
  if (session_ && session_->index()) {
    std::int64_t rowID = *session_->index();
    queue_->async([self = shared_from_this(), rowID] { self->writeConfiguration(rowID); });
  }
  KeyboardEvent(database_).initTable();
}

void MixpanelSession::writeConfiguration(std::int64_t sessionRowID) {
  if (!usageAllowed_()) return;
  // One time is taken for the whole snapshot, so its nine rows share a timestamp.
  double now = platform::currentTime();
  for (AttributeType attribute : kAllAttributeTypes)
    SessionConfiguration(database_, attributeObject(attribute), attributeValue_(attribute), sessionRowID, now).insert();
}

void MixpanelSession::recordEvent(EventType eventType, const std::string& info, bool updateIfExists, bool clearCaches) {
  if (!usageAllowed_()) {
    endSessionStep();
    return;
  }
  // Without a row ID there is no session to attach the event to, so it is not counted either.
  if (!session_ || !session_->index()) return;
  const bool isTap = eventType == EventType::TapPosition;
  if (isTap) {
    // With 24 taps cached, an info of "1" makes 25, which is no longer below TAP_CACHE_SIZE, and
    // the batch is written. clearCaches writes a smaller batch at once.
    tapCache_ += integerValue(info);
    if (tapCache_ < TAP_CACHE_SIZE && !clearCaches) return;
  }
  const std::int64_t sessionRowID = *session_->index();
  KeyboardEvent event(database_, eventObject(eventType), info, sessionRowID, platform::currentTime());
  if (updateIfExists) {
    if (auto existing = event.findFirstExistingRowID()) {
      // For events other than taps, updateIfExists means at most one row per session: an existing
      // row is left as it is.
      if (!isTap) return;
      KeyboardEvent stored(database_);
      if (stored.read(*existing)) {
        // Adds the batch to the stored count: "50" in the row and 25 cached give "75". As the row
        // was read first, update() keeps its original timestamp, that of the first batch.
        std::int64_t count = integerValue(stored.info) + tapCache_;
        tapCache_ = 0;
        stored.info = std::to_string(count);
        stored.update(*existing);
        return;
      }
    }
  }
  // First batch of the session: info holds just the latest increment, so the cached total replaces
  // it.
  if (isTap) {
    event.info = std::to_string(tapCache_);
    tapCache_ = 0;
  }
  if (!event.insert()) platform::printLine("error inserting event for session " + std::to_string(sessionRowID));
}

void MixpanelSession::endSessionStep() {
  if (!session_) return;
  const bool allowed = usageAllowed_();
  // The "0" adds no tap and only triggers the write; clearCaches is needed because the remainder
  // is usually below TAP_CACHE_SIZE.
  if (allowed && tapCache_ > 0 && session_->index()) recordEvent(EventType::TapPosition, "0", true, true);
  if (!allowed) {
    // Usage data was turned off: this session is the last, nothing more is sent, and nothing
    // recorded before is kept.
    session_.reset();
    tapCache_ = 0;
    forgetRecordedUsage(*database_);
    return;
  }
  if (session_->index()) session_->setEndTime(platform::currentTime());
  reportIfDue();
}

void MixpanelSession::reportIfDue() {
  OrvalaSharedSettingsManager settings;
  double now = platform::currentTime();
  // The comparison is strict, so a dispatch exactly REPORTING_INTERVAL seconds ago still waits.
  // The dispatch time moves only after the transaction succeeds; a failed hand-over is therefore
  // tried again at the next session end.
  if (now - settings.lastReportDispatch() > REPORTING_INTERVAL) {
    bool handed = database_->transaction([&] {
      nlohmann::json report = getReport();
      if (DEVELOPMENT) platform::systemLog(report.dump());
      return client_->track("Report", report).isOk();
    });
    if (handed) settings.setLastReportDispatch(now);
  }
  // Runs even when no report was due, so that reports kept from earlier failures get another
  // chance.
  client_->flush();
}

nlohmann::json MixpanelSession::getReport() {
  // The IDs are collected once and reused for the deletes below, which ties what is deleted to
  // what was read.
  std::vector<std::int64_t> read = Session(database_).indices();
  nlohmann::json sessions = nlohmann::json::array();
  for (std::int64_t rowID : read) {
    // A session that never got an end time keeps defaultTimestamp here, and the report shows that
    // time as its end.
    Session stored(database_, Session::defaultTimestamp, Session::defaultTimestamp);
    stored.read(rowID);
    nlohmann::json entry = nlohmann::json::object();
    entry[Session::COLUMN_TIMESTAMP_START] = analyticsDateText(stored.timestampStart);
    entry[Session::COLUMN_TIMESTAMP_END] = analyticsDateText(stored.timestampEnd.value_or(Session::defaultTimestamp));
    if (auto configuration = SessionConfiguration(database_).configurationForSession(rowID))
      entry["session"] = jsonOf(*configuration);
    if (auto events = KeyboardEvent(database_).eventsForSession(rowID)) entry["events"] = jsonOf(*events);
    sessions.push_back(std::move(entry));
  }
  Session(database_).deleteWhereIn("rowid", read);
  KeyboardEvent(database_).deleteWhereIn(KeyboardEvent::COLUMN_SESSION_ID, read);
  SessionConfiguration(database_).deleteWhereIn(SessionConfiguration::COLUMN_SESSION_ID, read);
  return nlohmann::json{{"Sessions", std::move(sessions)}};
}

std::shared_ptr<MixpanelSession> mixpanelSession() {
  // The pointer is copied under the lock, so the caller's session stays alive even if another
  // thread replaces the global one.
  std::lock_guard lock(globalMutex);
  return globalSession;
}

void setMixpanelSession(std::shared_ptr<MixpanelSession> session) {
  std::lock_guard lock(globalMutex);
  globalSession = std::move(session);
}

void refreshPackageAnalytics(MixpanelSession::Environment environment) {
  // Taken before environment is moved into the queued step below.
  auto queue = environment.queue ? environment.queue : ANALYTICS_QUEUE();
  if (!OrvalaSharedSettingsManager().usageData()) {
    setMixpanelSession(nullptr);
    AnalyticsClient::setSharedInstance(nullptr);
    // Turned off while no keyboard ran: what an earlier run recorded goes now.
    queue->async([database = environment.database] {
      if (database) {
        forgetRecordedUsage(*database);
      } else if (std::error_code ec; std::filesystem::exists(UsageDatabase::defaultPath(), ec)) {
        UsageDatabase file(UsageDatabase::defaultPath());
        forgetRecordedUsage(file);
      }
    });
    return;
  }
  queue->async([environment = std::move(environment)]() mutable {
    auto session = MixpanelSession::make(std::move(environment));
    // Until this main queue step has run, mixpanelSession() does not return the new session,
    // although its first steps may already be running on the analytics queue.
    platform::DispatchQueue::main().async([session] {
      setMixpanelSession(session);
      AnalyticsClient::setSharedInstance(session->client());
      session->client()->registerSuperProperties(
          {{"First Install", OrvalaSharedSettingsManager().firstInstalledBuild().value_or("")}});
      if (auto id = session->client()->distinctId()) session->client()->identify(*id);
    });
  });
}

}  // namespace orvala
