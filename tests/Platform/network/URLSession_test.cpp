/*
 * Runs URLSession against real HTTP servers on the loopback interface and checks what callers get
 * back. A test creates a task, resumes it, then blocks until either a DataWaiter has the
 * completion handler's outcome or a RecordingDelegate has seen the completion, and only then
 * asserts on the recorded data. Faults set on the store steer a transfer into a given path: a
 * forced status, a missing length, a dropped connection, a stall or a redirect. With a stall, the
 * test waits until the server has seen the request before it cancels, suspends or moves the clock,
 * and releases the stalled request afterwards.
 */
#include "Platform/network/URLSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/network/NetworkTestSupport.h"
#include "Platform/network/URLSecurity.h"

namespace platform {
namespace {

using testing::DataWaiter;
using testing::LoopbackStore;
using testing::RecordingDelegate;

// Ties a session to a recording delegate and ends both with the scope. Tests declare it after the
// store and the scoped clock, so it is destroyed before them and the session is shut down while
// the server still exists.
struct SessionUnderTest {
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<URLSession> session;

  // Without a queue the session is given null. delegateQueue() must still yield a queue then,
  // because the first test dereferences it.
  explicit SessionUnderTest(
      URLSessionConfiguration configuration = URLSessionConfiguration::defaultSessionConfiguration(),
      std::shared_ptr<DispatchQueue> queue = nullptr) {
    session = URLSession::sessionWithConfiguration(std::move(configuration), delegate, std::move(queue));
  }
  ~SessionUnderTest() {
    // Cancels what is still running, then holds the destructor until the delegate has been told of
    // the invalidation, so callbacks of one loop pass do not run on into the next.
    session->invalidateAndCancel();
    delegate->waitForInvalidation();
  }
};

TEST(URLSession, DataTaskDeliversBodyAndResponseOnTheDelegateQueue) {
  LoopbackStore store;
  SessionUnderTest under;
  DataWaiter waiter;
  auto task = under.session->dataTaskWithURL(store.url("index-3.json"), waiter.handler());
  // A new task is idle until resume(), so the state can be checked here without racing the
  // transfer.
  EXPECT_EQ(task->state(), URLSessionTaskState::Suspended);
  task->resume();
  auto outcome = waiter.wait();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->error.has_value());
  ASSERT_TRUE(outcome->data.has_value());
  EXPECT_EQ(*outcome->data, R"({"packs":[]})");
  ASSERT_TRUE(outcome->response.has_value());
  EXPECT_EQ(outcome->response->statusCode, 200);
  EXPECT_TRUE(outcome->response->isSuccess());
  EXPECT_EQ(outcome->response->valueForHTTPHeaderField("Content-Type"), "application/json");
  // The outcome carries the thread the handler ran on. It must be the delegate queue's thread, not
  // whichever thread did the network work.
  EXPECT_EQ(outcome->thread, testing::threadOf(*under.session->delegateQueue()));
  // Read as soon as the handler has reported, so the session has to mark the task completed before
  // it calls the handler.
  EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
}

TEST(URLSession, ErrorStatusesArriveAsResponsesWithTheirBodyNotAsErrors) {
  LoopbackStore store;
  // Fault paths begin with a slash, while store.url() is given the same path without one. The 404
  // case needs no fault because it asks for a file the store does not have.
  store.server().setFault("/packs/broken.zip", orvalastore::Fault{orvalastore::FaultKind::Status, 500});
  struct Case {
    std::string path;
    int status;
  };
  for (const Case& c : {Case{"packs/missing.zip", 404}, Case{"packs/broken.zip", 500}}) {
    SCOPED_TRACE(c.path);
    {
      // The data task and the download each get a session in a scope of their own, so the first is
      // fully shut down before the second asks for the same path.
      SessionUnderTest under;
      DataWaiter waiter;
      under.session->dataTaskWithURL(store.url(c.path), waiter.handler())->resume();
      auto outcome = waiter.wait();
      ASSERT_TRUE(outcome.has_value());
      EXPECT_FALSE(outcome->error.has_value());
      ASSERT_TRUE(outcome->response.has_value());
      EXPECT_EQ(outcome->response->statusCode, c.status);
      EXPECT_FALSE(outcome->response->isSuccess());
      ASSERT_TRUE(outcome->data.has_value());
      // Looks for text from the error page itself, which shows that the body of a failed status is
      // passed on and not dropped.
      EXPECT_NE(outcome->data->find("orvala-store"), std::string::npos);
    }
    {
      // A download of an error page still finishes to a file; the caller sees the status.
      SessionUnderTest under;
      auto task = under.session->downloadTaskWithURL(store.url(c.path));
      task->resume();
      ASSERT_TRUE(under.delegate->waitForCompletion());
      auto seen = under.delegate->snapshot();
      EXPECT_FALSE(seen.completionError.has_value());
      ASSERT_TRUE(seen.downloadedContents.has_value());
      EXPECT_NE(seen.downloadedContents->find("orvala-store"), std::string::npos);
      ASSERT_TRUE(task->response().has_value());
      EXPECT_EQ(task->response()->statusCode, c.status);
    }
  }
}

TEST(URLSession, DownloadReportsProgressWithKnownAndUnknownLengthAndRemovesItsFile) {
  LoopbackStore store;
  const std::string expected = testing::patternBytes(LoopbackStore::kLargeSize);
  for (bool announceLength : {true, false}) {
    SCOPED_TRACE(announceLength ? "with length" : "without length");
    store.server().clearFaults();
    // The "*" fault covers every path. Without an announced length the client cannot know the
    // total, so progress must report the unknown-size constant instead of a guess.
    if (!announceLength) store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::NoLength});
    SessionUnderTest under;
    auto task = under.session->downloadTaskWithURL(store.url("packs/large.bin"));
    task->resume();
    ASSERT_TRUE(under.delegate->waitForCompletion());
    auto seen = under.delegate->snapshot();
    EXPECT_FALSE(seen.completionError.has_value());
    ASSERT_FALSE(seen.progress.empty());
    // Rebuilds the running total from the single writes. Writes of 100 and then 50 bytes must
    // report totals of 100 and 150; the strict increase also rules out a callback for zero bytes.
    int64_t sum = 0, previous = 0;
    for (const auto& p : seen.progress) {
      sum += p.written;
      EXPECT_EQ(p.total, sum);
      EXPECT_GT(p.total, previous);
      previous = p.total;
      EXPECT_EQ(p.expected, announceLength ? static_cast<int64_t>(expected.size()) : URLSessionTransferSizeUnknown);
    }
    EXPECT_EQ(seen.progress.back().total, static_cast<int64_t>(expected.size()));
    // The contents were recorded by the delegate, since the file itself is gone once the callback
    // has returned.
    ASSERT_TRUE(seen.downloadedContents.has_value());
    // The comparison sits inside EXPECT_TRUE, so a mismatch does not print two large strings.
    EXPECT_TRUE(*seen.downloadedContents == expected);
    EXPECT_TRUE(seen.locationExistedDuringCallback);
    EXPECT_FALSE(std::filesystem::exists(seen.location)) << "the temporary file outlived the callback";
    // Progress, then the file, then the completion, each once, in that order.
    ASSERT_GE(seen.events.size(), 3u);
    // The size is unsigned, so the check for at least three events has to come first: with one
    // event, size() - 2 would wrap around.
    EXPECT_EQ(seen.events[seen.events.size() - 2], "finish");
    EXPECT_EQ(seen.events.back(), "complete");
    EXPECT_EQ(task->countOfBytesReceived(), static_cast<int64_t>(expected.size()));
  }
}

TEST(URLSession, TransportFailuresCarryTheirCodes) {
  LoopbackStore store;
  store.server().setFault("/packs/large.bin", orvalastore::Fault{orvalastore::FaultKind::DropHalfway});
  // A port nothing listens on: bind one, then close it.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialised, so the port is 0 and bind() lets the system pick a free one. getsockname()
  // then writes the chosen port back into the same struct.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Passed to getsockname() by pointer: it goes in as the size of the buffer and comes back as the
  // size of the address.
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  // The port is stored in network byte order and must be converted before it is printed.
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/index-3.json";

  struct Case {
    std::string name, url;
    URLErrorCode code;
  };
  // The first two cases fail at the connection. The last two fail on the URL alone: one has a
  // scheme the session does not serve, the other an IPv6 bracket that is never closed.
  for (const Case& c : {Case{"dropped halfway", store.url("packs/large.bin"), URLErrorCode::NetworkConnectionLost},
                        Case{"nothing listening", closedPort, URLErrorCode::CannotConnectToHost},
                        Case{"not the web", "file:///etc/hostname", URLErrorCode::UnsupportedURL},
                        Case{"not a URL", "http://[::1", URLErrorCode::BadURL}}) {
    SCOPED_TRACE(c.name);
    // Downloads of a shared container go to a folder of this test's own.
    auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
    configuration.sharedContainerIdentifier = kSharedAppGroupIdentifier;
    SessionUnderTest under(configuration);
    auto task = under.session->downloadTaskWithURL(c.url);
    task->resume();
    ASSERT_TRUE(under.delegate->waitForCompletion());
    auto seen = under.delegate->snapshot();
    ASSERT_TRUE(seen.completionError.has_value());
    EXPECT_EQ(seen.completionError->code, c.code) << seen.completionError->detail;
    EXPECT_EQ(seen.completionError->domain, URLErrorDomain);
    // The failing URL is the string as the caller gave it, even when it could not be parsed.
    EXPECT_EQ(seen.completionError->failingURL, c.url);
    EXPECT_FALSE(seen.downloadedContents.has_value()) << "a failed download must not be handed over";
    // The task must hold the same error that the delegate received.
    EXPECT_EQ(task->error()->code, c.code);
  }
  // A failed download leaves no temporary file behind.
  auto downloads = *appGroupContainer(kSharedAppGroupIdentifier) / "Library" / "Caches" / "URLSessionDownloads";
  // Checked first because is_empty() throws on a missing path. It also shows that the downloads
  // did use this folder, so finding it empty means something.
  ASSERT_TRUE(std::filesystem::is_directory(downloads));
  EXPECT_TRUE(std::filesystem::is_empty(downloads));
}

TEST(URLSession, CancelReportsTheCancelCodeBeforeAndDuringTheTransfer) {
  LoopbackStore store;
  // The server holds its answer back, so the running case is cancelled with the transfer still
  // open.
  store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::Stall});
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "running" : "never resumed");
    SessionUnderTest under;
    auto task = under.session->downloadTaskWithURL(store.url("packs/large.bin"));
    if (started) {
      task->resume();
      // A count of 1 is enough although the store is shared by both passes: the first pass never
      // resumes its task and so sends no request.
      ASSERT_TRUE(store.server().waitForRequests(1, 20));
    }
    // Cancelling a task that was never resumed must still produce a completion with an error, or
    // the wait below would time out.
    task->cancel();
    ASSERT_TRUE(under.delegate->waitForCompletion());
    auto seen = under.delegate->snapshot();
    ASSERT_TRUE(seen.completionError.has_value());
    EXPECT_EQ(seen.completionError->code, URLErrorCode::Cancelled);
    EXPECT_TRUE(seen.completionError->isCancellation());
    EXPECT_EQ(seen.completionError->localizedDescription, "cancelled");
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
    task->resume();  // a cancelled task stays ended
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
  }
  // Lets go of the request the server still holds for the cancelled task before the store is
  // destroyed.
  store.server().releaseStalled();
}

TEST(URLSession, TimeOutsRunOnThePlatformClockAndAResourceTimeOutOfZeroIsNoLimit) {
  LoopbackStore store;
  struct Case {
    std::string name;
    double request, resource, advance;
    bool timesOut;
  };
  // Each row isolates one limit. In the second, 31 seconds pass the resource limit of 30 but not
  // the request limit of 1000. In the third, 900 seconds stay under the request limit, so only a
  // resource limit of zero taken literally could end the task.
  for (const Case& c :
       {Case{"request time-out", 15, 7 * 24 * 3600, 16, true}, Case{"resource time-out", 1000, 30, 31, true},
        Case{"resource time-out of zero", 1000, 0, 900, false}}) {
    SCOPED_TRACE(c.name);
    // Every pass gets a new virtual clock, installed before the session is created and removed
    // after it is destroyed, so no session outlives the clock it runs on.
    auto clock = std::make_shared<VirtualClock>();
    ScopedClock scoped(clock);
    store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::Stall});
    auto configuration = URLSessionConfiguration::backgroundSessionConfiguration("test.timeouts");
    configuration.timeoutIntervalForRequest = c.request;
    configuration.timeoutIntervalForResource = c.resource;
    SessionUnderTest under(configuration);
    // The server's count goes on rising across the passes, so the wait is for one more than the
    // count before this task.
    size_t before = store.server().arrivedCount();
    auto task = under.session->downloadTaskWithURL(store.url("packs/large.bin"));
    task->resume();
    ASSERT_TRUE(store.server().waitForRequests(before + 1, 20));
    if (c.timesOut) {
      // Time moves only once the request has arrived, so it is a running transfer that times out,
      // without any real waiting.
      clock->advance(c.advance);
      ASSERT_TRUE(under.delegate->waitForCompletion());
      auto seen = under.delegate->snapshot();
      ASSERT_TRUE(seen.completionError.has_value());
      EXPECT_EQ(seen.completionError->code, URLErrorCode::TimedOut);
    } else {
      // The time passes while the answer is still held back. Only then is the stall released, and
      // the transfer must finish normally.
      clock->advance(c.advance);
      store.server().releaseStalled();
      ASSERT_TRUE(under.delegate->waitForCompletion());
      EXPECT_FALSE(under.delegate->snapshot().completionError.has_value());
    }
    // Faults go first, then the held requests, so that a request arriving in between is not
    // stalled again.
    store.server().clearFaults();
    store.server().releaseStalled();
  }
}

TEST(URLSession, ASuspendedTaskDoesNotTimeOutAndGoesOnWhenResumed) {
  LoopbackStore store;
  auto clock = std::make_shared<VirtualClock>();
  ScopedClock scoped(clock);
  store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::Stall});
  auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = 10;
  SessionUnderTest under(configuration);
  auto task = under.session->downloadTaskWithURL(store.url("index-3.json"));
  task->resume();
  ASSERT_TRUE(store.server().waitForRequests(1, 20));
  task->suspend();
  EXPECT_EQ(task->state(), URLSessionTaskState::Suspended);
  // Six times the request limit of 10 seconds, all of it spent suspended.
  clock->advance(60);
  // Nothing is expected to arrive, so this wait runs its full length and is kept short.
  EXPECT_FALSE(under.delegate->waitForCompletion(0.5)) << "a suspended task timed out";
  // Resumed before the answer is released. The 60 seconds spent suspended must not be charged to
  // the task now, or it would time out at once.
  task->resume();
  store.server().releaseStalled();
  ASSERT_TRUE(under.delegate->waitForCompletion());
  auto seen = under.delegate->snapshot();
  EXPECT_FALSE(seen.completionError.has_value());
  // Compares an optional with a string: if no file was delivered, this fails instead of reading an
  // empty optional.
  EXPECT_EQ(seen.downloadedContents, R"({"packs":[]})");
}

TEST(URLSession, BackgroundSessionCallsBackOnItsQueueAndKeepsItsFileInTheSharedContainer) {
  LoopbackStore store;
  auto queue = DispatchQueue::makeSerial("test.delegate");
  auto configuration = URLSessionConfiguration::backgroundSessionConfiguration("com.orvala.test.background");
  configuration.sharedContainerIdentifier = kSharedAppGroupIdentifier;
  configuration.HTTPMaximumConnectionsPerHost = 1;
  SessionUnderTest under(configuration, queue);
  EXPECT_TRUE(under.session->configuration().isBackground());
  under.session->downloadTaskWithURL(store.url("packs/large.bin"))->resume();
  ASSERT_TRUE(under.delegate->waitForCompletion());
  auto seen = under.delegate->snapshot();
  auto queueThread = testing::threadOf(*queue);
  // Covers each recorded callback, so progress, finish and completion alike must run on the queue
  // that was passed in.
  for (auto thread : seen.threads) EXPECT_EQ(thread, queueThread);
  auto container = appGroupContainer(kSharedAppGroupIdentifier);
  ASSERT_TRUE(container.has_value());
  // rfind() with position 0 can match only at the start, so a result of 0 means the file's path
  // begins with the container's path.
  EXPECT_EQ(seen.location.string().rfind(container->string(), 0), 0u) << seen.location;
  EXPECT_TRUE(seen.locationExistedDuringCallback);
  EXPECT_FALSE(std::filesystem::exists(seen.location));
}

// Download files that no running transfer holds, which a process killed or quit mid-download left
// behind, are removed when a session starts and when a download ends; a file that a transfer of
// another process holds is kept, and so is anything else in the folder.
TEST(URLSession, OrphanedDownloadFilesAreRemovedAndHeldOnesKept) {
  LoopbackStore store;
  auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
  configuration.sharedContainerIdentifier = kSharedAppGroupIdentifier;
  const auto downloads = *appGroupContainer(kSharedAppGroupIdentifier) / "Library" / "Caches" / "URLSessionDownloads";
  // The folder may not exist yet, and the files have to be in place before the session starts.
  std::filesystem::create_directories(downloads);
  // The stream is a temporary, so the file is written and closed by the end of the statement and
  // nothing here keeps it open.
  auto leave = [&](const std::string& name) {
    std::ofstream(downloads / name) << "partial";
    return downloads / name;
  };
  const auto killed = leave("orvala-download-k1ll3d");
  const auto notes = leave("notes.txt");
  const auto held = leave("orvala-download-h3ld00");
  // Another process's transfer: its own open description of the file, locked.
  const int holder = ::open(held.c_str(), O_RDONLY);
  // A flock lock belongs to the open description, not to the process. A lock attempt through
  // another open() of this file therefore conflicts, just as it would from a second process.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::filesystem::path later;
  {
    SessionUnderTest under(configuration);
    // Checked straight after construction, so the sweep at the start has to be done before the
    // session is handed out.
    EXPECT_FALSE(std::filesystem::exists(killed));
    // Created after the starting sweep, so only the sweep at the end of the download can remove
    // it.
    later = leave("orvala-download-l4t3r0");
    under.session->downloadTaskWithURL(store.url("index-3.json"))->resume();
    ASSERT_TRUE(under.delegate->waitForCompletion());
    EXPECT_FALSE(under.delegate->snapshot().completionError.has_value());
  }
  // Polls for up to 500 times 10 ms, about five seconds, and stops as soon as the file is gone.
  for (int i = 0; i < 500 && std::filesystem::exists(later); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the sweep runs on the session's worker
  EXPECT_FALSE(std::filesystem::exists(later));
  EXPECT_TRUE(std::filesystem::exists(held));
  EXPECT_TRUE(std::filesystem::exists(notes));
  ::close(holder);
  // The sweep spares these two, so the test removes them itself. The test of transport failures
  // expects this same folder to be empty.
  std::filesystem::remove(held);
  std::filesystem::remove(notes);
}

TEST(URLSession, OneConnectionPerHostRunsTasksInTurn) {
  LoopbackStore store;
  store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::Stall});
  auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
  // With a limit of one, the stalled first task occupies the only connection and the second has to
  // queue behind it.
  configuration.HTTPMaximumConnectionsPerHost = 1;
  SessionUnderTest under(configuration);
  DataWaiter first, second;
  under.session->dataTaskWithURL(store.url("index-3.json"), first.handler())->resume();
  under.session->dataTaskWithURL(store.url("packs/large.bin"), second.handler())->resume();
  ASSERT_TRUE(store.server().waitForRequests(1, 20));
  // A short wait that is expected to fail: a second request showing up here would mean that both
  // tasks ran at once.
  EXPECT_FALSE(store.server().waitForRequests(2, 0.5)) << "the second task did not wait for the connection";
  // The fault must be cleared before the release. The second request goes out once the first is
  // done and would otherwise stall in its turn.
  store.server().clearFaults();
  store.server().releaseStalled();
  ASSERT_TRUE(first.wait().has_value());
  auto outcome = second.wait();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->data->size(), LoopbackStore::kLargeSize);
}

TEST(URLSession, InvalidationCancelsOrFinishesRunningTasksThenTellsTheDelegateLast) {
  LoopbackStore store;
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "invalidateAndCancel" : "finishTasksAndInvalidate");
    store.server().setFault("*", orvalastore::Fault{orvalastore::FaultKind::Stall});
    size_t before = store.server().arrivedCount();
    // Built by hand instead of through SessionUnderTest, because the test itself chooses how the
    // session is invalidated.
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session =
        URLSession::sessionWithConfiguration(URLSessionConfiguration::defaultSessionConfiguration(), delegate);
    auto task = session->downloadTaskWithURL(store.url("index-3.json"));
    task->resume();
    ASSERT_TRUE(store.server().waitForRequests(before + 1, 20));
    if (cancel) {
      session->invalidateAndCancel();
    } else {
      // Called while the task is still stalled, so the session is invalidated with work in
      // progress. The release that follows lets that task finish, and the delegate hears of the
      // invalidation only after it.
      session->finishTasksAndInvalidate();
      store.server().clearFaults();
      store.server().releaseStalled();
    }
    ASSERT_TRUE(delegate->waitForInvalidation());
    auto seen = delegate->snapshot();
    EXPECT_EQ(seen.events.back(), "invalid");
    ASSERT_TRUE(seen.completed);
    // An error is expected exactly when the session was cancelled; a task that was allowed to
    // finish completes without one.
    EXPECT_EQ(seen.completionError.has_value(), cancel);
    if (cancel) {
      EXPECT_EQ(seen.completionError->code, URLErrorCode::Cancelled);
    }
    EXPECT_TRUE(session->isInvalidated());
    // No new work on an invalidated session.
    DataWaiter late;
    // An invalidated session still returns a task that can be resumed. Its handler is called with
    // the cancel code, so a caller is not left waiting.
    session->dataTaskWithURL(store.url("index-3.json"), late.handler())->resume();
    auto outcome = late.wait();
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->code, URLErrorCode::Cancelled);
    store.server().clearFaults();
    store.server().releaseStalled();
  }
}

TEST(URLSession, HTTPSNeedsTheStoreCertificateToBeTrusted) {
  LoopbackStore store(/*tls=*/true);
  for (bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "trusted" : "not trusted");
    auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
    // The untrusted pass names a JSON file, which holds no certificate, so the store's own
    // certificate cannot be verified against it.
    configuration.trustedCertificatesFile =
        trusted ? store.server().certificatePath().string() : (store.root() / "index-3.json").string();
    SessionUnderTest under(configuration);
    DataWaiter waiter;
    under.session->dataTaskWithURL(store.url("index-3.json"), waiter.handler())->resume();
    auto outcome = waiter.wait();
    ASSERT_TRUE(outcome.has_value());
    if (trusted) {
      // The text after << is evaluated only if the assertion fails, and in that case the error
      // does hold a value.
      ASSERT_FALSE(outcome->error.has_value()) << outcome->error->detail;
      EXPECT_EQ(outcome->data, R"({"packs":[]})");
    } else {
      ASSERT_TRUE(outcome->error.has_value());
      EXPECT_EQ(outcome->error->code, URLErrorCode::SecureConnectionFailed) << outcome->error->detail;
    }
  }
}

// A redirect is followed only where it does not lower the transport: https answers that point at
// plain http (or any other scheme) fail the transfer and never reach the other address.
TEST(URLSession, AnHTTPSRequestIsNeverRedirectedToPlainHTTP) {
  LoopbackStore secure(/*tls=*/true);
  LoopbackStore plain;
  // Makes a fault that answers with a redirect to the given location.
  auto redirect = [](std::string location) {
    orvalastore::Fault fault{orvalastore::FaultKind::Redirect};
    fault.location = std::move(location);
    return fault;
  };
  secure.server().setFault("/to-plain", redirect(plain.url("index-3.json")));
  secure.server().setFault("/to-file", redirect("file:///etc/hostname"));
  secure.server().setFault("/to-secure", redirect(secure.url("index-3.json")));
  plain.server().setFault("/to-secure", redirect(secure.url("index-3.json")));
  struct Case {
    std::string name, url;
    std::optional<URLErrorCode> code;  // none: the redirect is followed
  };
  const Case cases[] = {
      {"https to http", secure.url("to-plain"), URLErrorCode::SecureConnectionRequired},
      {"https to file", secure.url("to-file"), URLErrorCode::SecureConnectionRequired},
      {"https to https", secure.url("to-secure"), std::nullopt},
      {"http to https", plain.url("to-secure"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
    // The secure store is trusted in every case, so a failure here comes from the redirect and not
    // from the certificate.
    configuration.trustedCertificatesFile = secure.server().certificatePath().string();
    SessionUnderTest under(configuration);
    DataWaiter waiter;
    under.session->dataTaskWithURL(c.url, waiter.handler())->resume();
    auto outcome = waiter.wait();
    ASSERT_TRUE(outcome.has_value());
    if (c.code) {
      ASSERT_TRUE(outcome->error.has_value());
      EXPECT_EQ(outcome->error->code, *c.code) << outcome->error->detail;
      // The detail has to mention the redirect, which tells this refusal apart from other causes
      // of the same code.
      EXPECT_NE(outcome->error->detail.find("redirect"), std::string::npos) << outcome->error->detail;
    } else {
      ASSERT_FALSE(outcome->error.has_value()) << outcome->error->detail;
      EXPECT_EQ(outcome->data, R"({"packs":[]})");
    }
  }
  // The plain store does get a request for /to-secure from the last case, so the check is for the
  // redirect's target path and not for an empty list.
  for (const auto& request : plain.server().requests())
    EXPECT_NE(request.path, "/index-3.json") << "the plain store was asked for what the secure one redirected";
}

TEST(URLSession, ServicesAreReachedOverHTTPSOrOnTheLoopbackAddressOnly) {
  // The decision rests on the parsed host, not on how the text begins. A loopback address followed
  // by more labels is an ordinary domain name, and one placed before an @ is only user
  // information. The whole IPv4 127 block counts as loopback, the scheme is matched without regard
  // to case, and https with an empty host is refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://store.example/", true},
      {"HTTPS://store.example/", true},
      {"http://127.0.0.1:8080/", true},
      {"http://127.4.5.6/index-3.json", true},
      {"http://localhost:8080", true},
      {"http://[::1]:8080/", true},
      {"http://store.example/", false},
      {"http://10.0.0.1/", false},
      {"http://127.0.0.1.store.example/", false},
      {"http://127.0.0.1@store.example/", false},
      {"http://localhost.store.example/", false},
      {"http://[::2]/", false},
      {"ftp://127.0.0.1/", false},
      {"https:///path", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(isSecureOrLoopbackURL(url), allowed) << url;
}

TEST(URLSession, PostSendsTheBodyAndHeaders) {
  httplib::Server echo;
  // Sends the content type and the body back joined by a bar, so one string shows whether both
  // arrived.
  echo.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
  });
  // Binds before the serving thread starts, so the port is known when the request's URL is built.
  int port = echo.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { echo.listen_after_bind(); });
  {
    SessionUnderTest under;
    DataWaiter waiter;
    URLRequest request = URLRequest::withURL("http://127.0.0.1:" + std::to_string(port) + "/echo");
    request.httpMethod = "POST";
    // The explicit length keeps the zero byte: 3 + 1 + 4 = 8. Built from the literal alone, the
    // string would end after "pay".
    request.httpBody = std::string("pay\0load", 8);
    request.headers["Content-Type"] = "application/x-test";
    under.session->dataTaskWithRequest(request, waiter.handler())->resume();
    auto outcome = waiter.wait();
    ASSERT_TRUE(outcome.has_value());
    ASSERT_FALSE(outcome->error.has_value());
    EXPECT_EQ(outcome->response->statusCode, 200);
    // 18 characters of content type, the bar and the 8 body bytes make 27, so a body cut at the
    // zero byte would not match.
    EXPECT_EQ(*outcome->data, std::string("application/x-test|pay\0load", 27));
  }
  // stop() makes listen_after_bind() return. Without it join() would block for good, and
  // destroying a thread that was not joined ends the process.
  echo.stop();
  serving.join();
}

TEST(URLSession, TheSharedSessionCannotBeInvalidated) {
  auto session = URLSession::sharedSession();
  EXPECT_EQ(session, URLSession::sharedSession());
  // Every caller of sharedSession() gets the same object, so this call must have no effect:
  // otherwise one caller could end the session for the others.
  session->invalidateAndCancel();
  EXPECT_FALSE(session->isInvalidated());
}

}  // namespace
}  // namespace platform
