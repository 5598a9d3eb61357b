#include "tools/orvala-sim/src/SimulatedApp.h"

namespace orvalasim {

SimulatedApp::SimulatedApp() : field_(std::make_shared<platform::HostTextField>()) {
  platform::TextInputTraits traits;
  traits.autocapitalizationType = platform::TextAutocapitalizationType::sentences;
  traits.autocorrectionType = platform::TextAutocorrectionType::defaultType;
  traits.keyboardType = platform::KeyboardType::defaultType;
  traits.secureTextEntry = false;
  field_->setTextInputTraits(traits);
}

}  // namespace orvalasim
