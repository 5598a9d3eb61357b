/*
 * These tests cover the store server from its text inputs to its answers over HTTP. Fault texts
 * and command lines are parsed first, with no server running. The later tests write a folder of
 * their own, start a server on it and ask for files through a real client on the loopback address.
 * The pause test also shares a byte count between a client thread and the test thread, which moves
 * the body on by releasing the server at each stop.
 */
#include "tools/orvala-store/src/StoreServer.h"

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/support/TempRoot.h"
#include "tools/orvala-store/src/StoreCommandLine.h"

namespace orvalastore {
namespace {

TEST(StoreFault, ParsesEachKindAndRefusesTheRest) {
  struct Case {
    std::string text;
    std::optional<FaultKind> kind;
    // Compared only for the Status kind, as the rate below is only for Slow. Bare "slow" relies on
    // the default rate of 64 * 1024 = 65536 bytes a second.
    int status = 500;
    size_t rate = 64 * 1024;
  };
  for (const Case& c : {Case{"status:404", FaultKind::Status, 404},
                        Case{"status:503", FaultKind::Status, 503},
                        Case{"nolength", FaultKind::NoLength},
                        Case{"stall", FaultKind::Stall},
                        Case{"drop", FaultKind::DropHalfway},
                        Case{"slow", FaultKind::Slow},
                        Case{"slow:1000", FaultKind::Slow, 500, 1000},
                        Case{"status", std::nullopt},
                        Case{"status:99", std::nullopt},
                        Case{"status:4x4", std::nullopt},
                        Case{"slow:0", std::nullopt},
                        Case{"stall:1", std::nullopt},
                        Case{"explode", std::nullopt},
                        Case{"pause:0.25,0.5", FaultKind::Pause},
                        Case{"pause:0.5/0", FaultKind::Pause},
                        Case{"pause", std::nullopt},
                        Case{"pause:0.5,0.25", std::nullopt},
                        Case{"pause:0.5,0.5", std::nullopt},
                        Case{"pause:1", std::nullopt},
                        Case{"pause:0", std::nullopt},
                        Case{"pause:0.5,", std::nullopt},
                        Case{"pause:0.5/-1", std::nullopt},
                        Case{"pause:nan", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    auto fault = parseFault(c.text);
    // Once this holds, a parsed fault means c.kind has a value too, so it can be dereferenced
    // below.
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    if (!fault) continue;
    EXPECT_EQ(fault->kind, *c.kind);
    if (fault->kind == FaultKind::Status) {
      EXPECT_EQ(fault->status, c.status);
    }
    if (fault->kind == FaultKind::Slow) {
      EXPECT_EQ(fault->bytesPerSecond, c.rate);
    }
  }
}

// Offsets round up: of 999 bytes, 249.75, 499.5 and 749.25 become 250, 500 and 750. Of 3 bytes,
// 0.1 and 0.2 give 0.3 and 0.6, which both become 1 and count once; 0.999 gives 2.997, which would
// round up to the whole body, so the stop is held at 2 and a byte is left to send.
TEST(StoreFault, PausesStopAtTheRoundedUpByteOfEachFraction) {
  auto fault = parseFault("pause:0.25,0.5,0.75/10");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->pauseFractions, (std::vector<double>{0.25, 0.5, 0.75}));
  EXPECT_EQ(fault->pauseSeconds, 10);
  // Without a "/seconds" part a pause lasts 3 seconds.
  EXPECT_EQ(parseFault("pause:0.5")->pauseSeconds, 3);
  EXPECT_EQ(pauseOffsets(*fault, 1000), (std::vector<size_t>{250, 500, 750}));
  EXPECT_EQ(pauseOffsets(*fault, 999), (std::vector<size_t>{250, 500, 750}));
  // Fractions that round to the same byte stop once; never at the first or past the last byte.
  EXPECT_EQ(pauseOffsets(*parseFault("pause:0.1,0.2,0.999"), 3), (std::vector<size_t>{1, 2}));
  // A single byte cannot be split, so there is no place to stop even with three fractions.
  EXPECT_TRUE(pauseOffsets(*fault, 1).empty());
}

TEST(StoreCommandLine, ReadsOptionsAndFaultsAndRejectsMistakes) {
  auto line = parseStoreCommandLine(
      {"--root", "/srv", "--port", "8080", "--tls", "--fault", "/en.zip=drop", "--fault", "*=status:500"});
  ASSERT_TRUE(line.isOk()) << line.message();
  EXPECT_EQ(line->options.root, "/srv");
  EXPECT_EQ(line->options.port, 8080);
  EXPECT_TRUE(line->options.tls);
  // The faults keep the order of the command line, and the checks below index into them, so the
  // count must hold first.
  ASSERT_EQ(line->faults.size(), 2u);
  EXPECT_EQ(line->faults[0].first, "/en.zip");
  EXPECT_EQ(line->faults[0].second.kind, FaultKind::DropHalfway);
  EXPECT_EQ(line->faults[1].first, "*");
  // One mistake each: no folder, an option without its value, a port above 65535, a port that is
  // no number, a fault without "path=", a fault with an empty path, and an unknown flag.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                {"--root"},
                                                {"--root", "/srv", "--port", "70000"},
                                                {"--root", "/srv", "--port", "x"},
                                                {"--root", "/srv", "--fault", "nolength"},
                                                {"--root", "/srv", "--fault", "=stall"},
                                                {"--root", "/srv", "-v"}}) {
    EXPECT_FALSE(parseStoreCommandLine(wrong).isOk());
  }
  // The folder alone: served at the port the app looks for by default.
  for (const std::vector<std::string>& folderOnly : {std::vector<std::string>{"/srv"}, {"--root", "/srv"}}) {
    auto defaults = parseStoreCommandLine(folderOnly);
    ASSERT_TRUE(defaults.isOk()) << defaults.message();
    EXPECT_EQ(defaults->options.root, "/srv");
    EXPECT_EQ(defaults->options.port, kDefaultPort);
    // Unix systems commonly reserve the ports below 1024 for privileged processes, so a default
    // above them lets an ordinary user start the server.
    EXPECT_GT(kDefaultPort, 1024);
  }
  EXPECT_FALSE(parseStoreCommandLine({"/srv", "/other"}).isOk());
  // A request for the version needs no folder, although an empty command line is refused above.
  auto version = parseStoreCommandLine({"--version"});
  ASSERT_TRUE(version.isOk()) << version.message();
  EXPECT_TRUE(version->version);
}

TEST(StoreServer, ServesTheFolderAndNothingOutsideIt) {
  platform::testing::TempRoot temp;
  auto root = temp.path() / "store";
  std::filesystem::create_directories(root / "packs");
  std::ofstream(root / "packs" / "en.zip") << "archive";
  std::ofstream(temp.path() / "secret.txt") << "confidential-bytes";
  // The link's own path lies inside the root and only its target lies outside, so comparing the
  // requested text with the root would not be enough to refuse it.
  std::filesystem::create_symlink(temp.path() / "secret.txt", root / "packs" / "link.txt");

  StoreServerOptions options;
  options.root = root;
  StoreServer server(options);
  ASSERT_TRUE(server.start().isOk());
  httplib::Client client("127.0.0.1", server.port());
  auto found = client.Get("/packs/en.zip");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->status, 200);
  EXPECT_EQ(found->body, "archive");
  EXPECT_EQ(found->get_header_value("Content-Type"), "application/zip");
  // "%2e" is an encoded dot, so the third path climbs out of the root only once it is decoded. A
  // folder and a missing file get the same 404 as the paths that lead outside.
  for (const char* outside : {"/../secret.txt", "/packs/../../secret.txt", "/packs/%2e%2e/%2e%2e/secret.txt",
                              "/packs/link.txt", "/packs", "/packs/missing.zip"}) {
    SCOPED_TRACE(outside);
    auto answer = client.Get(outside);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body.find("confidential-bytes"), std::string::npos);
  }
  auto requests = server.requests();
  // One served file and six refused paths: refusals are recorded as well.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].path, "/packs/en.zip");
  EXPECT_EQ(requests[0].status, 200);
}

TEST(StoreServer, APausedBodyHoldsAtEachFractionUntilReleased) {
  platform::testing::TempRoot temp;
  std::filesystem::create_directories(temp.path() / "store");
  std::ofstream(temp.path() / "store" / "pack.zip") << std::string(1000, 'x');
  StoreServerOptions options;
  options.root = temp.path() / "store";
  StoreServer server(options);
  ASSERT_TRUE(server.start().isOk());
  Fault fault = *parseFault("pause:0.25,0.5/600");
  server.setFault("/pack.zip", fault);

  std::mutex mutex;
  std::condition_variable arrived;
  size_t received = 0;
  // Get returns only when the whole body has arrived, so it runs on its own thread while this one
  // watches the count and releases the pauses.
  std::thread client([&] {
    httplib::Client http("127.0.0.1", server.port());
    http.Get("/pack.zip", [&](const char*, size_t length) {
      std::lock_guard lock(mutex);
      received += length;
      arrived.notify_all();
      return true;
    });
  });
  // Held far longer than the test runs: only a release moves each pause on, so the client sees
  // the body stop at exactly 250 and then 500 bytes.
  auto reaches = [&](size_t count) {
    std::unique_lock lock(mutex);
    // Waiting for "at least" and then comparing for equality makes an overshoot fail at once: if
    // the first pause did not hold and 500 bytes came, reaches(250) would be false. The 20 seconds
    // bound the wait when the bytes never come.
    return arrived.wait_for(lock, std::chrono::seconds(20), [&] { return received >= count; }) && received == count;
  };
  // These are EXPECT and not ASSERT, because an early return would destroy a thread that is still
  // joinable, and that ends the whole process.
  EXPECT_TRUE(reaches(250));
  server.releaseStalled();
  EXPECT_TRUE(reaches(500));
  server.releaseStalled();
  EXPECT_TRUE(reaches(1000));
  client.join();
}

// Each start has a single reason to fail: first a good folder with a host that means every
// interface, then the loopback host with a folder that does not exist.
TEST(StoreServer, RefusesAnAddressThatIsNotLoopbackAndARootThatIsNotAFolder) {
  platform::testing::TempRoot temp;
  StoreServerOptions options;
  options.root = temp.path();
  options.host = "0.0.0.0";
  EXPECT_FALSE(StoreServer(options).start().isOk());
  options.host = "127.0.0.1";
  options.root = temp.path() / "missing";
  EXPECT_FALSE(StoreServer(options).start().isOk());
}

}  // namespace
}  // namespace orvalastore
