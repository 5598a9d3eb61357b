/*
 * Checks typed reads and writes of the defaults stores, where their files lie, and how they behave
 * when two processes share one. Child starts the helper program over the same root and collects
 * what it prints; runChild does this to completion, while the concurrency test keeps a Child
 * running beside its own writes. The fixture gives each test a root and the app's identity. The
 * last test damages a store's file and checks that the values read earlier survive.
 */
#include "Platform/foundation/UserDefaults.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/support/TempRoot.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace platform {
namespace {

// Runs the helper program as the keyboard process over the same platform root.
class Child {
 public:
  // Starts the program at once with its standard output tied to a pipe; wait() must be called
  // afterwards to drain the pipe, close it and reap the process.
  Child(const std::filesystem::path& root, std::vector<std::string> args) {
    // The program path goes first because argv[0] is both the file to start and, by convention,
    // the first argument.
    args.insert(args.begin(), ORVALA_DEFAULTS_HELPER);
    std::vector<std::string> env = {"ORVALA_ROOT=" + root.string(), "ORVALA_PROCESS=keyboard"};
    // Copies the parent's environment except for its own ORVALA_ variables, which could otherwise
    // conflict with the two set above.
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("ORVALA_", 0) != 0) env.emplace_back(*e);
    // These hold pointers into the strings of args and env, so they are filled only once both
    // vectors are complete; adding a string later could move the others. Each list must end in a
    // null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its copy of the write end, or the read loop in wait() would never
    // see the end of the output.
    close(fds[1]);
    out_ = fds[0];
  }
  // Waits for the exit; returns the exit code and collects standard output.
  int wait() {
    // Output is read to its end before waiting for the exit. In the other order, a child that
    // filled the pipe would block on writing while the parent blocked on waiting.
    char buffer[4096];
    ssize_t n;
    while ((n = read(out_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
    close(out_);
    int status = 0;
    waitpid(pid_, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which fails the callers' check for
    // 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// Returns only after the child has exited, so what it wrote to the store is there for the caller's
// next read. The output keeps its final newline.
std::string runChild(const std::filesystem::path& root, std::vector<std::string> args) {
  Child child(root, std::move(args));
  EXPECT_EQ(child.wait(), 0);
  return child.output();
}

class UserDefaultsTest : public ::testing::Test {
 protected:
  // Set again for every test because one of them switches the identity along the way.
  void SetUp() override { setProcessIdentity(ProcessIdentity::App); }
  testing::TempRoot root;
};

TEST_F(UserDefaultsTest, TypedReadsOfMissingAndStoredValues) {
  auto defaults = UserDefaults::suite(kSharedAppGroupIdentifier);
  ASSERT_NE(defaults, nullptr);
  // Plain typed reads give false or zero for a missing key, so only the optional reads below can
  // tell missing from stored.
  EXPECT_FALSE(defaults->boolForKey("nothing"));
  EXPECT_EQ(defaults->integerForKey("nothing"), 0);
  EXPECT_EQ(defaults->doubleForKey("nothing"), 0.0);
  EXPECT_EQ(defaults->stringForKey("nothing"), std::nullopt);
  EXPECT_EQ(defaults->arrayForKey("nothing"), std::nullopt);
  EXPECT_EQ(defaults->objectForKey("nothing"), std::nullopt);

  ASSERT_TRUE(defaults->setObject("autocorrect", false));
  // Needs more than 32 bits, so a narrowing anywhere on the way would show.
  ASSERT_TRUE(defaults->setObject("totaltaps", std::int64_t(1) << 40));
  ASSERT_TRUE(defaults->setObject("pan", 20.5));
  ASSERT_TRUE(defaults->setObject("theme", "Dark"));
  ASSERT_TRUE(defaults->setObject("blob", PlistData{1, 2}));
  ASSERT_TRUE(defaults->setObject("langs", PlistArray{"en", "fr"}));
  ASSERT_TRUE(defaults->setObject("prefs", PlistDictionary{{"en", PlistDictionary{{"enabled", true}}}}));

  EXPECT_TRUE(defaults->objectForKey("autocorrect").has_value()) << "a stored false is an object";
  EXPECT_FALSE(defaults->boolForKey("autocorrect"));
  EXPECT_EQ(defaults->integerForKey("totaltaps"), std::int64_t(1) << 40);
  EXPECT_EQ(defaults->floatForKey("pan"), 20.5f);
  // The integer reading drops the fraction: 20.5 gives 20.
  EXPECT_EQ(defaults->integerForKey("pan"), 20);
  EXPECT_EQ(defaults->stringForKey("pan"), "20.5") << "a number reads as its text";
  EXPECT_EQ(defaults->stringForKey("theme"), "Dark");
  // Data is not turned into text, unlike the number above.
  EXPECT_EQ(defaults->stringForKey("blob"), std::nullopt);
  EXPECT_EQ(defaults->dataForKey("blob"), (PlistData{1, 2}));
  EXPECT_EQ(defaults->arrayForKey("langs")->size(), 2u);
  EXPECT_EQ(defaults->arrayForKey("theme"), std::nullopt);
  EXPECT_TRUE(defaults->dictionaryForKey("prefs")->find("en")->dictionary()->find("enabled")->toBool());

  ASSERT_TRUE(defaults->removeObject("theme"));
  EXPECT_EQ(defaults->stringForKey("theme"), std::nullopt);
  EXPECT_TRUE(defaults->synchronize());
}

TEST_F(UserDefaultsTest, StoresAreSeparateFilesWhereExpected) {
  auto shared = UserDefaults::suite(kSharedAppGroupIdentifier);
  auto standard = UserDefaults::standard();
  ASSERT_TRUE(shared->setObject("k", "shared"));
  ASSERT_TRUE(standard->setObject("k", "own"));
  EXPECT_EQ(shared->stringForKey("k"), "shared");
  EXPECT_EQ(standard->stringForKey("k"), "own");
  auto container = appGroupContainer(kSharedAppGroupIdentifier);
  EXPECT_EQ(shared->filePath().string().rfind(container->string(), 0), 0u);
  EXPECT_EQ(standard->filePath().string().rfind(libraryDirectory().string(), 0), 0u);

  setProcessIdentity(ProcessIdentity::Keyboard);
  // Both stores are opened as the keyboard but read after the identity is back to the app. That
  // the own store still lacks "k" shows that a store keeps the place chosen when it was opened.
  auto keyboardOwn = UserDefaults::standard();
  auto keyboardShared = UserDefaults::suite(kSharedAppGroupIdentifier);
  setProcessIdentity(ProcessIdentity::App);
  EXPECT_EQ(keyboardOwn->stringForKey("k"), std::nullopt) << "the extension's own store is its own";
  EXPECT_EQ(keyboardShared->stringForKey("k"), "shared");

  // Names with a path separator or a leading dot give null instead of a store.
  for (const char* bad : {"", "../escape", "a/b", ".hidden"}) EXPECT_EQ(UserDefaults::suite(bad), nullptr) << bad;
}

TEST_F(UserDefaultsTest, StandardStoreReadsFallBackToTheGlobalDomain) {
  ASSERT_TRUE(UserDefaults::globalDomain()->setObject("AppleKeyboards", PlistArray{"com.example.other"}));
  auto standard = UserDefaults::standard();
  ASSERT_TRUE(standard->arrayForKey("AppleKeyboards").has_value());
  EXPECT_EQ(*standard->arrayForKey("AppleKeyboards")->at(0).string(), "com.example.other");
  // The fallback belongs to the standard store only; a suite does not look in the global domain.
  EXPECT_EQ(UserDefaults::suite(kSharedAppGroupIdentifier)->arrayForKey("AppleKeyboards"), std::nullopt);
  // An empty array is still a stored value, so it hides the global one.
  ASSERT_TRUE(standard->setObject("AppleKeyboards", PlistArray{}));
  EXPECT_TRUE(standard->arrayForKey("AppleKeyboards")->empty()) << "the process's own value wins";
}

TEST_F(UserDefaultsTest, ASuiteWrittenByOneProcessIsReadByAnother) {
  auto defaults = UserDefaults::suite(kSharedAppGroupIdentifier);
  EXPECT_FALSE(defaults->boolForKey("Autocorrect"));  // read once, so a stale cache would show
  ASSERT_TRUE(defaults->setObject("Theme", "Dark"));

  runChild(root.path(), {"set", kSharedAppGroupIdentifier, "Autocorrect", "bool", "true"});
  runChild(root.path(), {"set", kSharedAppGroupIdentifier, "TotalTaps", "int", "17"});
  EXPECT_TRUE(defaults->boolForKey("Autocorrect")) << "a new value from the other process is seen at once";
  EXPECT_EQ(defaults->integerForKey("TotalTaps"), 17);
  EXPECT_EQ(defaults->stringForKey("Theme"), "Dark") << "the other process kept our key";

  ASSERT_TRUE(defaults->setObject("Theme", "Ocean"));
  EXPECT_EQ(runChild(root.path(), {"print", kSharedAppGroupIdentifier, "Theme"}), "Ocean\n");
  EXPECT_EQ(runChild(root.path(), {"print", kSharedAppGroupIdentifier, "TotalTaps"}), "17\n");
  EXPECT_EQ(runChild(root.path(), {"print", kSharedAppGroupIdentifier, "Missing"}), "(none)\n");

  // Quick rewrites of the same size, as a settings toggle makes, are each seen.
  for (int digit = 1; digit <= 6; ++digit) {
    runChild(root.path(), {"set", kSharedAppGroupIdentifier, "Digit", "int", std::to_string(digit)});
    EXPECT_EQ(defaults->integerForKey("Digit"), digit);
  }
}

TEST_F(UserDefaultsTest, ConcurrentReadModifyWritesFromTwoProcessesLoseNoUpdate) {
  constexpr int perProcess = 200;
  auto defaults = UserDefaults::suite(kSharedAppGroupIdentifier);
  // Started before the loop below and not waited for until after it, so that both processes write
  // during the same period.
  Child child(root.path(), {"increment", kSharedAppGroupIdentifier, "counter", std::to_string(perProcess)});
  // A second writer in this process too, on another thread, changing another key.
  std::thread other([&] {
    for (int i = 0; i < perProcess; ++i) ASSERT_TRUE(defaults->setObject("other", i));
  });
  for (int i = 0; i < perProcess; ++i)
    ASSERT_TRUE(defaults->update([](PlistDictionary& all) {
      const PlistValue* current = all.find("counter");
      all.set("counter", (current ? current->toInteger() : 0) + 1);
    }));
  other.join();
  ASSERT_EQ(child.wait(), 0);
  // 200 increments from each process make 400, while "other" ends at its last written value, 199.
  EXPECT_EQ(defaults->integerForKey("counter"), 2 * perProcess);
  EXPECT_EQ(defaults->integerForKey("other"), perProcess - 1);
}

TEST_F(UserDefaultsTest, AnUnreadableStoreIsSetAsideNotLost) {
  auto defaults = UserDefaults::suite("com.orvala.test");
  ASSERT_TRUE(defaults->setObject("kept", "yes"));
  // Overwrites the store's file directly with a cut-off property list, bypassing the defaults
  // object, which still holds the contents it read before.
  ASSERT_TRUE(FileManager::defaultManager().writeFile(defaults->filePath(), "<plist><dict><key>broken"));
  EXPECT_FALSE(defaults->synchronize());
  EXPECT_EQ(defaults->stringForKey("kept"), "yes") << "reads keep the last good contents";
  // This write replaces the damaged file with the remembered contents plus the new key.
  ASSERT_TRUE(defaults->setObject("new", 1));
  EXPECT_EQ(defaults->integerForKey("new"), 1);
  EXPECT_EQ(defaults->stringForKey("kept"), "yes") << "the last readable contents carry over";
  auto names = FileManager::defaultManager().contentsOfDirectory(defaults->filePath().parent_path());
  bool setAside = false;
  for (const auto& name : *names) setAside = setAside || name.find(".corrupt-") != std::string::npos;
  EXPECT_TRUE(setAside) << "the unreadable file is kept beside the store";
}

}  // namespace
}  // namespace platform
