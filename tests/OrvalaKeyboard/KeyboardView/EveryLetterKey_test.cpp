// Every letter key of every layout the keyboard definitions ship, on every device and
// orientation and in both modes, types its own letter when tapped at its centre through the
// window: no other key (shift, delete, a neighbour) owns any key's centre.
#include <gtest/gtest.h>

#include <set>

#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;

class EveryLetterKeyTest : public testing::KeyboardViewTest {
 protected:
  // Taps the centre of each letter key showing; the letters whose tap did not press exactly
  // that letter, each with what it did.
  std::vector<std::string> lettersNotTyped(testing::KeyboardFixture& k, testing::RecordingInputReceiver& receiver) {
    std::vector<std::string> wrong;
    for (const auto& view : k.controller->flexibleKeyboardView()->viewsForHitTesting()) {
      auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
      if (!key || key->isHidden() || !key->keyItem() || key->keyItem()->lowercase().empty()) continue;
      const std::string letter = key->keyItem()->lowercase();
      const auto frame = key->frame();
      const Point centre = key->superview()->convertPointToView(
          {frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2}, nullptr);
      receiver.calls.clear();
      now_ += 0.3;
      touches_.play(*k.host.window,
                    {{now_, 1, TouchPhase::Began, centre}, {now_ + 0.05, 1, TouchPhase::Ended, centre}});
      now_ += 0.05;
      touches_.runTo(now_ + 0.01);
      std::vector<std::string> presses;
      for (const auto& call : receiver.calls)
        if (call.rfind("size ", 0) != 0) presses.push_back(call);
      if (presses != std::vector<std::string>{"press " + letter}) {
        std::string did;
        for (const auto& p : presses) did += (did.empty() ? "" : ", ") + p;
        wrong.push_back(letter + " (" + (did.empty() ? "nothing" : did) + ")");
      }
    }
    return wrong;
  }

  platform::testing::TouchClock touches_;
  double now_ = 0;
};

// The glyphs of the key views in order: the same for languages that share a keyboard.
std::string glyphsShown(testing::KeyboardFixture& k) {
  std::string glyphs;
  for (const auto& view : k.controller->flexibleKeyboardView()->viewsForHitTesting()) {
    auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
    if (key && !key->isHidden() && key->keyItem()) glyphs += key->keyItem()->lowercase() + " ";
  }
  return glyphs;
}

TEST_F(EveryLetterKeyTest, EachLetterKeysCentreTypesItsLetter) {
  KeyboardDataLoader loader;
  int walked = 0;
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    for (Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
      for (Device device : {Device::iPhone5, Device::iPhone6, Device::iPhone6Plus, Device::iPad}) {
        testing::KeyboardFixture k(testing::screenWidth(device, orientation), mode);
        auto receiver = std::make_shared<testing::RecordingInputReceiver>();
        k.controller->setInputReceiver(receiver);
        std::set<std::string> seen;  // keyboards that several languages share are walked once
        for (const std::string& language : loader.languageCodes()) {
          for (const LayoutDef& layout : loader.layoutsForLanguage(language).value_or(std::vector<LayoutDef>{})) {
            k.manager->setLanguage(language, layout.identifier);
            k.manager->keyboardNeedsRefresh();
            k.layout();
            if (!seen.insert(glyphsShown(k)).second) continue;
            ++walked;
            EXPECT_EQ(lettersNotTyped(k, *receiver), std::vector<std::string>{})
                << language << " " << layout.identifier << " " << k.manager->keyboardLayoutValues().description();
          }
        }
      }
    }
  }
  EXPECT_GE(walked, 16 * 6) << "every device, orientation and mode, with at least the six keyboards of the file";
}

}  // namespace
}  // namespace orvala
