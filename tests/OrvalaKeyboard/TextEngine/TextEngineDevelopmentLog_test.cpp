// The development log of transitions: only in development builds, only into an existing file,
// and without the text of a secure field.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DevelopmentLog, RecordsTransitionsIntoAnExistingFileButNoSecureText) {
  if constexpr (!DEVELOPMENT) GTEST_SKIP() << "the log exists only in development builds";
  EngineHarness h;
  const auto path = orvala_shared_directory_url() / "devtextenginelog";
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);
  TextEngine::create(h.engine, h.proxy, h.layout)->insertText("hi");
  EXPECT_FALSE(std::filesystem::exists(path));  // the log is switched on by creating the file
  { std::ofstream(path) << "old contents that are longer than the records"; }
  auto engine = TextEngine::create(h.engine, h.proxy, h.layout);
  engine->insertText("hi");
  engine->learningEnabled = false;  // a secure field
  engine->insertText("secret");
  engine.reset();
  const std::string log = readFile(path);
  EXPECT_EQ(log.rfind("AppendSpace\t\tAppendOldWord\tInsertTextEvent\t\"hi\"\n", 0), 0u) << log;
  EXPECT_EQ(log.find("secret"), std::string::npos);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace orvala::testing
