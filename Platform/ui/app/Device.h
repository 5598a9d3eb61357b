#pragma once
// What the keyboard asks of the device it runs on: the hardware model identifier (the machine
// string, such as "iPhone7,1") and whether it is a phone or a tablet.
//
// There is no phone here, so both come from settings of the platform:
//   hardware model  setHardwareModelIdentifier(), else $ORVALA_DEVICE_MODEL, else the machine
//                   name of this computer (uname), as a simulator reports it;
//   idiom           setUserInterfaceIdiom(), else $ORVALA_DEVICE_IDIOM ("pad" for a tablet,
//                   anything else a phone), else a phone.

#include <optional>
#include <string>

namespace platform {

enum class UserInterfaceIdiom { Phone, Pad };

class Device {
 public:
  // Nothing only when no source gives a non-empty identifier.
  static std::optional<std::string> hardwareModelIdentifier();
  static UserInterfaceIdiom userInterfaceIdiom();

  // Overrides for this process (tests, the simulator); nothing goes back to the environment.
  static void setHardwareModelIdentifier(std::optional<std::string> identifier);
  static void setUserInterfaceIdiom(std::optional<UserInterfaceIdiom> idiom);
};

}  // namespace platform
