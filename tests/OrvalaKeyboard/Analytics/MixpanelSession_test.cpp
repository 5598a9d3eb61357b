#include "OrvalaKeyboard/Analytics/MixpanelSession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Analytics/AnalyticsTestSupport.h"
#include "OrvalaKeyboard/Analytics/KeyboardEvent.h"
#include "OrvalaKeyboard/Analytics/SessionConfiguration.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/support/TempRoot.h"

// POSIX leaves the declaration of environ to the program; posix_spawn below passes it on to the
// helper.
extern char** environ;

namespace orvala {
namespace {

using testing::AnalyticsStandIn;
using testing::flushAndWait;
using testing::kTestToken;

class MixpanelSessionTest : public ::testing::Test {
 protected:
  MixpanelSessionTest() {
    database = std::make_shared<UsageDatabase>(temp.path() / UsageDatabase::kFilename);
    client = AnalyticsClient::make({kTestToken, standIn.endpoint(), 5}, database);
    environment.database = database;
    environment.client = client;
    environment.queue = queue;
    // Each value is made from its attribute's name, so a test can tell whether a value was stored
    // under the wrong attribute.
    environment.attributeValue = [](AttributeType type) { return "value of " + attributeObject(type).attributeName; };
  }
  // Work still on the queue may use the database and the client, so it has to finish before the
  // members go.
  ~MixpanelSessionTest() override { queue->waitUntilIdle(); }

  // Returns once the queue is idle, so the rows written at the start can be read straight away.
  std::shared_ptr<MixpanelSession> start() {
    auto session = MixpanelSession::make(environment);
    queue->waitUntilIdle();
    return session;
  }
  void taps(MixpanelSession& session, int count) {
    for (int i = 0; i < count; ++i) session.newEvent(EventType::TapPosition, "1", true);
    queue->waitUntilIdle();
  }
  // Gives the info of each tap row, which holds a number of taps: one row with "50" stands for
  // fifty taps.
  std::vector<std::string> tapRows() {
    std::vector<std::string> infos;
    auto result = database->query("SELECT info FROM EventType WHERE type = 'tap'");
    for (const auto& row : result.value()) infos.push_back(std::get<std::string>(row.at("info")));
    return infos;
  }
  std::int64_t rows(const std::string& table) {
    auto result = database->query("SELECT COUNT(*) AS n FROM " + table);
    return std::get<std::int64_t>(result.value().front().at("n"));
  }
  // The report events the stand-in acknowledged.
  std::vector<nlohmann::json> reports() {
    std::vector<nlohmann::json> found;
    for (auto& event : standIn.accepted())
      if (event["event"] == "Report") found.push_back(event);
    return found;
  }
  // Makes now the time of the last report, so that ending a session does not send one. Without
  // this the stored time is 0 and the first end reports.
  void noReportDue() { settings.setLastReportDispatch(platform::currentTime()); }

  platform::testing::TempRoot temp;
  // This start is 2023-11-14T22:13:20Z, which the expected report times below are derived from.
  std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1'700'000'000.0);
  platform::ScopedClock scopedClock{clock};
  AnalyticsStandIn standIn;
  std::shared_ptr<platform::DispatchQueue> queue = platform::DispatchQueue::makeSerial("test.analytics");
  std::shared_ptr<UsageDatabase> database;
  std::shared_ptr<AnalyticsClient> client;
  MixpanelSession::Environment environment;
  OrvalaSharedSettingsManager settings;
};

// Follows one session through its tables: the start writes the session and its attributes, the two
// toggles get a row each, and the ten taps appear only when the session ends.
TEST_F(MixpanelSessionTest, RecordsTheSessionItsSettingsAndItsEvents) {
  noReportDue();
  auto session = start();
  session->newEvent(EventType::ToggleLanguage, "fr");
  session->newEvent(EventType::ToggleMode1D, "Mode1d");
  taps(*session, 10);
  EXPECT_TRUE(tapRows().empty()) << "fewer than 25 taps are only counted";

  auto stored = database->query("SELECT rowid AS ID, timestampStart, timestampEnd FROM Session");
  auto& sessions = stored.value();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(std::get<DatabaseDate>(sessions[0].at("timestampStart")).secondsSince1970, 1'700'000'000.0);
  // A column without a value is missing from the row, so a session that is still running has no
  // timestampEnd at all.
  EXPECT_EQ(sessions[0].count("timestampEnd"), 0u);
  std::int64_t rowID = std::get<std::int64_t>(sessions[0].at("ID"));

  auto configuration =
      database->query("SELECT identifier, type, info, sessionID FROM SessionConfig ORDER BY identifier");
  auto& attributes = configuration.value();
  ASSERT_EQ(attributes.size(), 9u);
  for (size_t i = 0; i < attributes.size(); ++i) {
    // The rows are sorted by identifier, so this pairing also needs kAllAttributeTypes to be in
    // ascending order of attribute ID.
    auto object = attributeObject(kAllAttributeTypes[i]);
    EXPECT_EQ(std::get<std::int64_t>(attributes[i].at("identifier")), object.attributeID);
    EXPECT_EQ(std::get<std::string>(attributes[i].at("type")), object.attributeName);
    EXPECT_EQ(std::get<std::string>(attributes[i].at("info")), "value of " + object.attributeName);
    EXPECT_EQ(std::get<std::int64_t>(attributes[i].at("sessionID")), rowID);
  }
  auto events = database->query("SELECT identifier, type, subtype, info FROM EventType ORDER BY rowid");
  auto& recorded = events.value();
  // Two rows for the two toggles; the ten taps have none yet.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(std::get<std::string>(recorded[0].at("type")), "toggle-fast-language");
  EXPECT_EQ(std::get<std::string>(recorded[0].at("info")), "fr");
  EXPECT_EQ(std::get<std::int64_t>(recorded[1].at("identifier")), 114);
  EXPECT_EQ(std::get<std::string>(recorded[1].at("subtype")), "1D");

  clock->advance(30);
  session->endSession();
  queue->waitUntilIdle();
  // The end writes the taps that had not reached 25.
  EXPECT_EQ(tapRows(), std::vector<std::string>{"10"});
  Session ended(database);
  ASSERT_TRUE(ended.read(rowID));
  EXPECT_EQ(ended.timestampEnd, 1'700'000'030.0);
  EXPECT_EQ(standIn.requestCount(), 0u) << "no report was due";
}

// The row holds a running total: 25, then 50, then 60 once the end adds the last ten. A single
// element in each expected list shows that the row is updated and that no second one is added.
TEST_F(MixpanelSessionTest, TapsAreWrittenEveryTwentyFiveAndAtTheEndIntoOneRow) {
  noReportDue();
  auto session = start();
  taps(*session, 25);
  EXPECT_EQ(tapRows(), std::vector<std::string>{"25"});
  taps(*session, 25);
  EXPECT_EQ(tapRows(), std::vector<std::string>{"50"});
  taps(*session, 10);
  session->endSession();
  queue->waitUntilIdle();
  EXPECT_EQ(tapRows(), std::vector<std::string>{"60"});
}

// The first session runs from 0 to 60 seconds and the second from 60 to 120. The first end
// reports, since nothing was ever sent, and the second comes far too soon after it for another
// report.
TEST_F(MixpanelSessionTest, AReportCarriesEverySessionWithItsEndTimeAndEmptiesTheTables) {
  auto session = start();  // lastReportDispatch 0: the first session that ends reports
  taps(*session, 3);
  clock->advance(60);
  session->newSession();  // ends the first session, which reports: the first report is due
  queue->waitUntilIdle();
  // The report is on its way; moving the clock while it is would time the request out.
  ASSERT_EQ(flushAndWait(*client), true);
  clock->advance(60);
  session->endSession();
  queue->waitUntilIdle();
  ASSERT_EQ(flushAndWait(*client), true);
  auto sent = reports();
  ASSERT_EQ(sent.size(), 1u) << "only the first end reports; the interval holds the second";
  const auto& properties = sent[0]["properties"];
  EXPECT_EQ(properties["token"], kTestToken);
  EXPECT_EQ(properties["distinct_id"], client->distinctId().value());
  EXPECT_EQ(settings.mixpanelID(), client->distinctId());
  ASSERT_EQ(properties["Sessions"].size(), 1u);
  const auto& first = properties["Sessions"][0];
  EXPECT_EQ(first["timestampStart"], "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(first["timestampEnd"], "2023-11-14T22:14:20.000Z") << "the ending session's own end time";
  EXPECT_EQ(first["session"].size(), 9u);
  ASSERT_EQ(first["events"].size(), 1u);
  EXPECT_EQ(first["events"][0]["info"], "3");
  // The time of the first end, 60 seconds after the start. The second end, at 120 seconds, did not
  // move it.
  EXPECT_EQ(settings.lastReportDispatch(), 1'700'000'060.0);
  EXPECT_EQ(client->pendingCount(), 0u);
  // The reported rows are gone; the second session's rows stay for the next report.
  EXPECT_EQ(rows("Session"), 1);
  EXPECT_EQ(rows("SessionConfig"), 9);
}

// CHECK (0) makes each insert into the table fail. The table has to be made before the client
// first tracks an event, because this plain CREATE fails if the table already exists.
TEST_F(MixpanelSessionTest, AReportThatCannotBeHandedOverLeavesEveryRowItRead) {
  // A table that refuses every report, as a full disk would.
  ASSERT_TRUE(database->execute(std::string("CREATE TABLE ") + AnalyticsClient::kPendingTable +
                                " (ID INTEGER PRIMARY KEY AUTOINCREMENT, payload TEXT NOT NULL CHECK (0))"));
  auto session = start();
  taps(*session, 30);
  session->endSession();  // the first report is due
  queue->waitUntilIdle();
  // A failed handover must leave the rows and the dispatch time alone, since together they let a
  // later end build the same report again.
  EXPECT_EQ(rows("Session"), 1) << "read for the report, then lost with it";
  EXPECT_EQ(rows("EventType"), 1);
  EXPECT_EQ(rows("SessionConfig"), 9);
  EXPECT_EQ(settings.lastReportDispatch(), 0.0) << "the report is still due";

  // Once reports can be kept again, the next end hands them over.
  ASSERT_TRUE(database->execute(std::string("DROP TABLE ") + AnalyticsClient::kPendingTable));
  // The session has already ended, but ending it again still tries the report that is due.
  session->endSession();
  queue->waitUntilIdle();
  ASSERT_EQ(flushAndWait(*client), true);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0]["properties"]["Sessions"].size(), 1u);
  EXPECT_EQ(rows("Session"), 0);
}

// Rows are inserted from a second thread while a report is read and its rows are deleted. Each
// probe must end up in exactly one place, either in a report or still in the table, wherever the
// two threads happen to meet.
TEST_F(MixpanelSessionTest, RowsWrittenWhileAReportIsBuiltAreKept) {
  auto session = start();
  constexpr int probes = 300;
  std::thread writer([&] {
    for (int i = 0; i < probes; ++i)
      KeyboardEvent(database, 999, "probe", "", std::to_string(i), 1, platform::currentTime()).insert();
  });
  session->endSession();
  queue->waitUntilIdle();
  // After the join all 300 probes are written, so the report and the table together must account
  // for each of them.
  writer.join();
  ASSERT_EQ(flushAndWait(*client), true);
  // A multiset keeps duplicates, so a probe that is both reported and left in the table shows up
  // twice.
  std::multiset<std::string> seen;
  for (const auto& report : reports())
    for (const auto& entry : report["properties"]["Sessions"])
      for (const auto& event : entry["events"])
        if (event["identifier"] == 999) seen.insert(event["info"].get<std::string>());
  auto left = database->query("SELECT info FROM EventType WHERE identifier = 999");
  for (const auto& row : left.value()) seen.insert(std::get<std::string>(row.at("info")));
  ASSERT_EQ(seen.size(), static_cast<size_t>(probes)) << "a probe row was lost or reported twice";
  // The total alone could hide one lost probe behind another counted twice, so each number is
  // checked by itself.
  for (int i = 0; i < probes; ++i) EXPECT_EQ(seen.count(std::to_string(i)), 1u) << i;
}

// With an interval of 43,200 seconds, a last report 39,600 or exactly 43,200 seconds ago sends
// nothing and one 43,201 seconds ago does. A last report 1000 seconds in the future, as after a
// clock set back, also sends nothing.
TEST_F(MixpanelSessionTest, TheReportingIntervalAndAClockSetBack) {
  struct Case {
    std::string name;
    double lastDispatchAgo;  // seconds before now
    bool reports;
  };
  // Twelve hours (one in a development build), written out rather than taken from the constant.
  const double interval = DEVELOPMENT ? 3600 : 12 * 3600;
  for (const Case& c :
       {Case{"an hour short of the interval", interval - 3600, false}, Case{"exactly the interval", interval, false},
        Case{"one second more", interval + 1, true}, Case{"the clock was set back", -1000, false}}) {
    SCOPED_TRACE(c.name);
    // Each case sets the time of the last report anew, so a report sent by the case before has no
    // influence.
    settings.setLastReportDispatch(platform::currentTime() - c.lastDispatchAgo);
    size_t before = reports().size();
    auto session = start();
    session->endSession();
    queue->waitUntilIdle();
    flushAndWait(*client);
    EXPECT_EQ(reports().size(), before + (c.reports ? 1 : 0));
  }
  // Once the clock is past the later dispatch by the interval, reports resume.
  clock->advance(1000 + interval + 1);
  // The last case put the dispatch 1000 seconds ahead, so after the advance it lies the interval
  // plus one second back.
  size_t before = reports().size();
  auto session = start();
  session->endSession();
  queue->waitUntilIdle();
  flushAndWait(*client);
  EXPECT_EQ(reports().size(), before + 1);
}

// Turns the setting off twice: first under a running session, which must stop and clear what it
// recorded, then with no session alive, where the next refresh has to do the clearing.
TEST_F(MixpanelSessionTest, TurningUsageDataOffStopsRecordingAndSendingInARunningProcess) {
  auto session = start();
  taps(*session, 5);
  standIn.setMode(AnalyticsStandIn::Mode::ServerError);
  // Tracking only keeps the event, so it is still pending when the setting is turned off below.
  client->track("Earlier", {{"kept", true}});
  settings.setUsageData(false);
  session->newEvent(EventType::ToggleLanguage, "de");
  taps(*session, 30);
  // Ending and starting a session are both tried after the opt-out, as either could otherwise
  // write rows or send a report.
  session->endSession();
  session->newSession();
  queue->waitUntilIdle();
  // What was recorded before the opt-out is gone with it, and nothing is recorded after it.
  for (const char* table : {"Session", "EventType", "SessionConfig"}) EXPECT_EQ(rows(table), 0) << table;
  EXPECT_EQ(client->pendingCount(), 0u) << "a report kept for sending is forgotten too";
  EXPECT_EQ(standIn.requestCount(), 0u) << "nothing is sent after opt-out";

  // On again, then off while no keyboard runs: the next start deletes what was recorded.
  settings.setUsageData(true);
  refreshPackageAnalytics(environment);
  // The queue finishes first and the main loop is drained after it, so whatever the queue hands to
  // the main loop is done before the session is looked at.
  queue->waitUntilIdle();
  platform::RunLoop::main().drain();
  ASSERT_NE(mixpanelSession(), nullptr);
  mixpanelSession()->newEvent(EventType::ToggleLanguage, "fr");
  queue->waitUntilIdle();
  // The tables must hold rows here, or the check that they are empty at the end would prove
  // nothing.
  ASSERT_EQ(rows("Session"), 1);
  ASSERT_GT(rows("SessionConfig"), 0);
  ASSERT_EQ(rows("EventType"), 1);
  // Dropping the shared session stands for a keyboard that is not running when the setting
  // changes.
  setMixpanelSession(nullptr);
  settings.setUsageData(false);
  refreshPackageAnalytics(environment);
  EXPECT_EQ(mixpanelSession(), nullptr);
  EXPECT_EQ(AnalyticsClient::sharedInstance(), nullptr);
  queue->waitUntilIdle();
  for (const char* table : {"Session", "EventType", "SessionConfig"}) EXPECT_EQ(rows(table), 0) << table;
}

// Tracks 30 events more than may be kept. Runs 0 to 29 are dropped and run 30 becomes the oldest,
// which the stored payload confirms.
TEST_F(MixpanelSessionTest, WhatCannotBeDeliveredIsBoundedByCountAndAgeAndGoesOutInBoundedRequests) {
  standIn.setMode(AnalyticsStandIn::Mode::Refuse);
  const size_t most = AnalyticsClient::kMaxPendingEvents;
  // One report a run, run after run: only the newest are kept.
  for (size_t run = 0; run < most + 30; ++run) {
    ASSERT_TRUE(client->track("Report", {{"run", run}}));
    clock->advance(60);
  }
  EXPECT_EQ(client->pendingCount(), most);
  auto oldest =
      database->query(std::string("SELECT payload FROM ") + AnalyticsClient::kPendingTable + " ORDER BY ID LIMIT 1");
  EXPECT_EQ(nlohmann::json::parse(std::get<std::string>(oldest.value().front().at("payload")))["properties"]["run"],
            30);
  // A month on, the next report finds only itself worth keeping.
  clock->advance(AnalyticsClient::kMaxPendingAge + 1);
  ASSERT_TRUE(client->track("Report", {{"run", "late"}}));
  // The event just tracked is the only one left; the full table of older ones has passed the age
  // limit.
  EXPECT_EQ(client->pendingCount(), 1u);

  // Accepted at last: in requests of at most kMaxEventsPerRequest, every event once.
  for (int i = 0; i < 119; ++i) ASSERT_TRUE(client->track("Report", {{"run", i}}));
  standIn.setMode(AnalyticsStandIn::Mode::Accept);
  // Marks where the accepted requests begin among the recorded bodies.
  const size_t before = standIn.requestCount();
  EXPECT_EQ(flushAndWait(*client), true);
  EXPECT_EQ(client->pendingCount(), 0u);
  const auto bodies = standIn.rawBodies();
  // The 119 new events and the late one make 120. Three requests are right for a limit of 40 to 59
  // events each; a limit outside that range needs another number here.
  ASSERT_EQ(bodies.size() - before, 3u);
  size_t sent = 0;
  for (size_t i = before; i < bodies.size(); ++i) {
    const size_t events = AnalyticsStandIn::decode(bodies[i]).size();
    EXPECT_LE(events, AnalyticsClient::kMaxEventsPerRequest);
    sent += events;
  }
  EXPECT_EQ(sent, 120u);
}

// Goes through each way a send can fail. Each time the event must stay pending, go out on the next
// flush and carry the same insert id as in the first try.
TEST_F(MixpanelSessionTest, ASendThatFailsIsKeptAndSentOnALaterTry) {
  using Mode = AnalyticsStandIn::Mode;
  for (Mode failure : {Mode::ServerError, Mode::Refuse, Mode::Close, Mode::Stall}) {
    SCOPED_TRACE(static_cast<int>(failure));
    standIn.setMode(failure);
    // Serves as a count and as an index: the body at this position is the first try of this round.
    size_t before = standIn.requestCount();
    ASSERT_TRUE(client->track("Report", {{"Sessions", nlohmann::json::array()}}));
    // The client's time-out runs on the virtual clock, but flushAndWait blocks its thread. The
    // flush therefore waits on a second thread while this one moves the clock.
    if (failure == Mode::Stall) {
      std::optional<bool> result;
      // Polled while the other thread is running, so it is atomic. The result itself is read only
      // after the join and needs no lock.
      std::atomic<bool> done{false};
      std::thread waiter([&] {
        result = flushAndWait(*client);
        done = true;
      });
      // The clock may move only once the request has arrived, so that the time-out hits a send in
      // progress.
      ASSERT_TRUE(standIn.waitForRequests(before + 1));
      // Past the client's 5-second time-out. The transfer's own thread may still note activity
      // (its upload's progress) after the first step, which starts the idle time again: step on
      // until it gives up, a bounded number of times.
      for (int step = 0; step < 10 && !done; ++step) {
        // Six virtual seconds exceed the time-out of five, and the real pause gives the client's
        // threads time to notice.
        clock->advance(6);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      waiter.join();
      EXPECT_EQ(result, false);
    } else {
      EXPECT_EQ(flushAndWait(*client), false);
    }
    EXPECT_EQ(client->pendingCount(), 1u);
    // After a stall this also lets the held handler go on, which accepts the first copy too. The
    // test therefore compares insert ids and does not count accepted events.
    standIn.setMode(Mode::Accept);
    EXPECT_EQ(flushAndWait(*client), true);
    EXPECT_EQ(client->pendingCount(), 0u);
    // The retry sent the same event: the service can tell a copy by its insert id.
    auto first = AnalyticsStandIn::decode(standIn.rawBodies()[before]);
    auto last = AnalyticsStandIn::decode(standIn.rawBodies().back());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(first[0]["properties"]["$insert_id"], last[0]["properties"]["$insert_id"]);
  }
  // Refused connections: a later run of the keyboard sends what this one kept.
  auto unreachable = AnalyticsClient::make({kTestToken, "http://127.0.0.1:1", 5}, database);
  ASSERT_TRUE(unreachable->track("Report", {{"Sessions", nlohmann::json::array()}}));
  EXPECT_EQ(flushAndWait(*unreachable), false);
  // The first client is gone before the next is made, so the report can reach the later one only
  // through the database.
  unreachable.reset();
  auto later = AnalyticsClient::make({kTestToken, standIn.endpoint(), 5}, database);
  EXPECT_EQ(flushAndWait(*later), true);
  EXPECT_EQ(later->pendingCount(), 0u);
}

// Looks for the token in both log channels and in the bytes of the database file after a failed
// send, then checks that clients with an unusable token neither keep nor send anything.
TEST_F(MixpanelSessionTest, TheTokenIsNeverLoggedNorStoredAndWithoutOneNothingIsSent) {
  platform::LogCapture log;
  standIn.setMode(AnalyticsStandIn::Mode::ServerError);
  auto session = start();
  taps(*session, 30);
  session->endSession();
  queue->waitUntilIdle();
  EXPECT_EQ(flushAndWait(*client), false);
  EXPECT_GE(standIn.requestCount(), 1u);
  for (auto channel : {platform::LogChannel::StandardOutput, platform::LogChannel::SystemLog})
    for (const auto& line : log.lines(channel)) EXPECT_EQ(line.find(kTestToken), std::string::npos) << line;
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "kept for a later try"));
  database.reset();
  environment.database.reset();
  std::ifstream file(temp.path() / UsageDatabase::kFilename, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // An empty file would pass the search below without showing anything.
  EXPECT_FALSE(bytes.str().empty());
  EXPECT_EQ(bytes.str().find(kTestToken), std::string::npos) << "the token reached the database";

  size_t before = standIn.requestCount();
  // Counts the log lines so far that say "not sent"; each comparison adds 1 or 0.
  auto saidNotSent = [&] {
    size_t said = 0;
    for (const auto& line : log.lines(platform::LogChannel::SystemLog))
      said += line.find("not sent") != std::string::npos;
    return said;
  };
  // The second token differs from kTestToken only in the case of its letters, and that alone must
  // make it unusable.
  for (const std::string& token : {std::string(), std::string("0123456789ABCDEF0123456789ABCDEF")}) {
    SCOPED_TRACE(token);
    const size_t said = saidNotSent();
    auto tokenless = AnalyticsClient::make({token, standIn.endpoint(), 5},
                                           std::make_shared<UsageDatabase>(temp.path() / "t.sqlite"));
    EXPECT_FALSE(AnalyticsClientConfiguration(token, standIn.endpoint()).canSend());
    // Nothing is kept that could never be sent.
    EXPECT_TRUE(tokenless->track("Report", {{"Sessions", nlohmann::json::array()}}));
    // Nothing is pending although track returned true, so true from track does not mean that an
    // event was kept.
    EXPECT_EQ(tokenless->pendingCount(), 0u);
    EXPECT_EQ(flushAndWait(*tokenless), false);
    EXPECT_EQ(saidNotSent(), said + 1) << "each client without a token says so once";
  }
  EXPECT_EQ(standIn.requestCount(), before);
}

TEST_F(MixpanelSessionTest, AKeyboardKilledWhileSendingLosesNothing) {
  standIn.setMode(AnalyticsStandIn::Mode::Stall);
  const std::string databasePath = (temp.path() / "killed.sqlite").string();
  const std::string root = temp.path().string();
  const std::string endpoint = standIn.endpoint();
  // The list ends with a null pointer, as posix_spawn requires. It points into the strings above,
  // which must stay alive until the call is made.
  std::vector<char*> arguments = {const_cast<char*>(ORVALA_REPORT_HELPER), const_cast<char*>(root.c_str()),
                                  const_cast<char*>(databasePath.c_str()), const_cast<char*>(endpoint.c_str()),
                                  const_cast<char*>(kTestToken),           nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, ORVALA_REPORT_HELPER, nullptr, nullptr, arguments.data(), environ), 0);
  // The outcome is only stored here and asserted after the child has been killed and collected. An
  // assertion at this point would leave the test with the helper still running.
  bool midSend = standIn.waitForRequests(1, 60);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(midSend) << "the helper never sent its report";
  // Shows that the helper was ended by the signal and had not already exited by itself.
  EXPECT_TRUE(WIFSIGNALED(status));

  auto killed = std::make_shared<UsageDatabase>(databasePath);
  auto integrity = killed->query("PRAGMA integrity_check");
  // SQLite answers a sound database with a single "ok"; taking the first column avoids relying on
  // its name.
  EXPECT_EQ(std::get<std::string>(integrity.value().front().begin()->second), "ok");
  // This also releases the request held since before the kill, whose report is then accepted as
  // well. The checks below therefore ask for at least one report and look at the last.
  standIn.setMode(AnalyticsStandIn::Mode::Accept);
  auto next = AnalyticsClient::make({kTestToken, standIn.endpoint(), 5}, killed);
  EXPECT_EQ(next->pendingCount(), 1u) << "the report handed over before the kill is kept";
  ASSERT_EQ(flushAndWait(*next), true);
  auto sent = reports();
  ASSERT_FALSE(sent.empty());
  const auto& sessions = sent.back()["properties"]["Sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  ASSERT_EQ(sessions[0]["events"].size(), 1u);
  EXPECT_EQ(sessions[0]["events"][0]["info"], "30");
}

}  // namespace
}  // namespace orvala
