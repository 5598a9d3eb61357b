/*
 * Checks where the device model and idiom come from: a value set in code wins over the environment
 * variable, which wins over the fallback. Both sources outlive a single call, so each is cleared
 * again after use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "Platform/ui/app/Device.h"

namespace platform {
namespace {

TEST(Device, OverrideThenEnvironmentThenMachine) {
  Device::setHardwareModelIdentifier(std::nullopt);
  setenv("ORVALA_DEVICE_MODEL", "iPhone7,1", 1);
  EXPECT_EQ(Device::hardwareModelIdentifier(), "iPhone7,1");
  Device::setHardwareModelIdentifier("iPad4,1");
  EXPECT_EQ(Device::hardwareModelIdentifier(), "iPad4,1");
  Device::setHardwareModelIdentifier(std::nullopt);
  // An empty variable counts as not set, so the answer must come from the machine.
  setenv("ORVALA_DEVICE_MODEL", "", 1);
  const auto machine = Device::hardwareModelIdentifier();
  ASSERT_TRUE(machine.has_value());
  EXPECT_FALSE(machine->empty());
  unsetenv("ORVALA_DEVICE_MODEL");

  setenv("ORVALA_DEVICE_IDIOM", "pad", 1);
  EXPECT_EQ(Device::userInterfaceIdiom(), UserInterfaceIdiom::Pad);
  Device::setUserInterfaceIdiom(UserInterfaceIdiom::Phone);
  EXPECT_EQ(Device::userInterfaceIdiom(), UserInterfaceIdiom::Phone);
  Device::setUserInterfaceIdiom(std::nullopt);
  unsetenv("ORVALA_DEVICE_IDIOM");
  // With neither source left, the idiom falls back to Phone.
  EXPECT_EQ(Device::userInterfaceIdiom(), UserInterfaceIdiom::Phone);
}

}  // namespace
}  // namespace platform
