// The two clicks as the platform's sound recorder hears them: only with full access, only while
// the shared sound setting is on (read at every click), silent for a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala {
namespace {

using testing::keysResourcesDirectory;
using testing::playedClicks;

// Most tests build their own manager over this bundle and pass full access as an argument, so they
// can vary the access and the folder without touching the shared instance.
class SoundManagerTest : public testing::ButtonTest {
 protected:
  platform::Bundle resources{keysResourcesDirectory()};
};

TEST_F(SoundManagerTest, WithFullAccessEachClickPlaysItsFile) {
  SoundManager sounds(true, resources);
  // An id of 0 stands for a sound that was not registered, as the tests below rely on.
  EXPECT_NE(sounds.tapId(), 0u);
  EXPECT_NE(sounds.altId(), 0u);
  sounds.playTapSound();
  sounds.playAltSound();
  sounds.playTapSound();
  EXPECT_EQ(playedClicks(), (std::vector<std::string>{"click-tap.caf", "click-alt.caf", "click-tap.caf"}));
}

TEST_F(SoundManagerTest, WithoutFullAccessNothingIsRegisteredOrHeard) {
  SoundManager sounds(false, resources);
  EXPECT_EQ(sounds.tapId(), 0u);
  EXPECT_EQ(sounds.altId(), 0u);
  sounds.playTapSound();
  sounds.playAltSound();
  EXPECT_TRUE(playedClicks().empty());
}

TEST_F(SoundManagerTest, TheSoundSettingIsReadAtEveryClick) {
  SoundManager sounds(true, resources);
  // The manager was built with the setting on. A value remembered at construction would let the
  // next two clicks through.
  setSetting(OrvalaSetting::Sounds, false);
  sounds.playTapSound();
  sounds.playAltSound();
  EXPECT_TRUE(playedClicks().empty());
  setSetting(OrvalaSetting::Sounds, true);
  sounds.playAltSound();
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-alt.caf"}) << "no new manager needed";
}

TEST_F(SoundManagerTest, AMissingFileLeavesThatClickSilentAndIsLogged) {
  platform::TemporaryDirectory folder{"orvala-sounds"};
  std::filesystem::copy_file(keysResourcesDirectory() / "click-tap.caf", folder.path() / "click-tap.caf");
  // The file has the right name but its contents are not audio, so it is found and then fails to
  // register.
  std::filesystem::path broken = folder.path() / "click-alt.caf";
  { std::ofstream(broken) << "not a sound"; }
  // The capture opens before the managers are built, because the files are registered in the
  // constructor.
  platform::LogCapture log;
  SoundManager sounds(true, platform::Bundle(folder.path()));
  EXPECT_EQ(sounds.altId(), 0u);
  sounds.playAltSound();
  // The tap click must still play: one failed file does not silence the other.
  sounds.playTapSound();
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-tap.caf"});

  // The second manager covers the other way to fail, with no file there at all.
  std::filesystem::remove(broken);
  SoundManager without(true, platform::Bundle(folder.path()));
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "click-alt.caf"));
  without.playAltSound();
  // The recorder still holds the tap from above, so a size of 1 means that the second manager
  // added nothing.
  EXPECT_EQ(playedClicks().size(), 1u);
}

TEST_F(SoundManagerTest, DestroyingAManagerDisposesOfItsSounds) {
  // The id is kept outside the block so that it outlives the manager that registered it.
  platform::SystemSoundID tap = 0;
  {
    SoundManager sounds(true, resources);
    tap = sounds.tapId();
  }
  // Playing the id directly goes round the manager, so the silence shows that the destructor
  // disposed of the sound itself.
  platform::playSystemSound(tap);
  EXPECT_TRUE(playedClicks().empty());
}

TEST_F(SoundManagerTest, TheSharedManagerProbesFullAccessOnce) {
  SoundManager& shared = SoundManager::sharedInstance();
  EXPECT_EQ(&shared, &SoundManager::sharedInstance());
  EXPECT_TRUE(shared.fullAccess()) << "the test's shared container is writable";
  // The shared instance takes its files from the main bundle, not from this fixture's resources,
  // so this also checks that the test root was entered first.
  shared.playTapSound();
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-tap.caf"});
}

}  // namespace
}  // namespace orvala
