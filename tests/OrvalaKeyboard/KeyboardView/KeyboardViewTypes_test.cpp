// The orientation and button-strip position texts, which are words of the layout values' names.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"

namespace orvala {
namespace {

TEST(KeyboardViewTypesTest, DescriptionsAreTheFixedWords) {
  EXPECT_EQ(description(SimpleInterfaceOrientation::Portrait), "Portrait");
  EXPECT_EQ(description(SimpleInterfaceOrientation::Landscape), "Landscape");
  const std::pair<ContainerPosition, const char*> positions[] = {
      {ContainerPosition::Top, "Top"},     {ContainerPosition::Bottom, "Bottom"}, {ContainerPosition::Left, "Left"},
      {ContainerPosition::Right, "Right"}, {ContainerPosition::None, "None"},
  };
  // Counts up from 0 alongside the table, so the rows must stay in the enum's own order: Top is 0,
  // Bottom 1, Left 2, Right 3 and None 4. Inserting or reordering a position breaks the number
  // check even when its word is right.
  int value = 0;
  for (const auto& [position, text] : positions) {
    EXPECT_EQ(description(position), text);
    EXPECT_EQ(static_cast<int>(position), value++) << text;
  }
  EXPECT_EQ(PLACEHOLDER_CANDIDATES_HEIGHT, 40);
}

TEST(KeyboardViewTypesTest, OrientationFromTheInterfacesOrientation) {
  using platform::InterfaceOrientation;
  // The two upright orientations share one value, whichever way up the device is. Unknown is
  // expected to give Landscape, so Portrait comes only from the two named portrait cases; a caller
  // that has no orientation yet gets landscape values.
  const std::pair<InterfaceOrientation, SimpleInterfaceOrientation> cases[] = {
      {InterfaceOrientation::Portrait, SimpleInterfaceOrientation::Portrait},
      {InterfaceOrientation::PortraitUpsideDown, SimpleInterfaceOrientation::Portrait},
      {InterfaceOrientation::LandscapeLeft, SimpleInterfaceOrientation::Landscape},
      {InterfaceOrientation::LandscapeRight, SimpleInterfaceOrientation::Landscape},
      {InterfaceOrientation::Unknown, SimpleInterfaceOrientation::Landscape},
  };
  for (const auto& [orientation, expected] : cases) {
    EXPECT_EQ(fromOrientation(orientation), expected) << static_cast<int>(orientation);
  }
}

}  // namespace
}  // namespace orvala
