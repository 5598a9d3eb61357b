/*
 * Turns the keyboard view's small enum values into words and reduces the platform's interface
 * orientation to the two cases the geometry uses.
 */
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"

namespace orvala {

std::string description(SimpleInterfaceOrientation orientation) {
  return orientation == SimpleInterfaceOrientation::Portrait ? "Portrait" : "Landscape";
}

SimpleInterfaceOrientation fromOrientation(platform::InterfaceOrientation orientation) {
  return platform::interfaceOrientationIsPortrait(orientation) ? SimpleInterfaceOrientation::Portrait
                                                               : SimpleInterfaceOrientation::Landscape;
}

std::string description(ContainerPosition position) {
  switch (position) {
    case ContainerPosition::Top:
      return "Top";
    case ContainerPosition::Bottom:
      return "Bottom";
    case ContainerPosition::Left:
      return "Left";
    case ContainerPosition::Right:
      return "Right";
    case ContainerPosition::None:
      return "None";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; every named
  // position has returned above.
  return "None";
}

}  // namespace orvala
