#include "tools/orvala-store/src/StoreServer.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/support/TempRoot.h"
#include "tools/orvala-store/src/StoreCommandLine.h"

namespace orvalastore {
namespace {

TEST(StoreFault, ParsesEachKindAndRefusesTheRest) {
  struct Case {
    std::string text;
    std::optional<FaultKind> kind;
    int status = 500;
    size_t rate = 64 * 1024;
  };
  for (const Case& c :
       {Case{"status:404", FaultKind::Status, 404}, Case{"status:503", FaultKind::Status, 503},
        Case{"nolength", FaultKind::NoLength}, Case{"stall", FaultKind::Stall}, Case{"drop", FaultKind::DropHalfway},
        Case{"slow", FaultKind::Slow}, Case{"slow:1000", FaultKind::Slow, 500, 1000}, Case{"status", std::nullopt},
        Case{"status:99", std::nullopt}, Case{"status:4x4", std::nullopt}, Case{"slow:0", std::nullopt},
        Case{"stall:1", std::nullopt}, Case{"explode", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    auto fault = parseFault(c.text);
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

TEST(StoreCommandLine, ReadsOptionsAndFaultsAndRejectsMistakes) {
  auto line = parseStoreCommandLine(
      {"--root", "/srv", "--port", "8080", "--tls", "--fault", "/en.zip=drop", "--fault", "*=status:500"});
  ASSERT_TRUE(line.isOk()) << line.message();
  EXPECT_EQ(line->options.root, "/srv");
  EXPECT_EQ(line->options.port, 8080);
  EXPECT_TRUE(line->options.tls);
  ASSERT_EQ(line->faults.size(), 2u);
  EXPECT_EQ(line->faults[0].first, "/en.zip");
  EXPECT_EQ(line->faults[0].second.kind, FaultKind::DropHalfway);
  EXPECT_EQ(line->faults[1].first, "*");
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                {"--root"},
                                                {"--root", "/srv", "--port", "70000"},
                                                {"--root", "/srv", "--port", "x"},
                                                {"--root", "/srv", "--fault", "nolength"},
                                                {"--root", "/srv", "--fault", "=stall"},
                                                {"--root", "/srv", "-v"}}) {
    EXPECT_FALSE(parseStoreCommandLine(wrong).isOk());
  }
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
  for (const char* outside : {"/../secret.txt", "/packs/../../secret.txt", "/packs/%2e%2e/%2e%2e/secret.txt",
                              "/packs/link.txt", "/packs", "/packs/missing.zip"}) {
    SCOPED_TRACE(outside);
    auto answer = client.Get(outside);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body.find("confidential-bytes"), std::string::npos);
  }
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].path, "/packs/en.zip");
  EXPECT_EQ(requests[0].status, 200);
}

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
