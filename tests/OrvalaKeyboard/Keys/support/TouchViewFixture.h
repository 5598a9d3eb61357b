#pragma once
// A key area for the touch view's tests: a window with three rows of English letter keys
// (KeyboardKeyButton, 34 x 42 points, 37 apart) under a touch view of the same frame, a receiver
// that writes down what it hears, and the virtual clock with scripted touches.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "OrvalaKeyboard/Menus/support/MenuTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/touch/TouchRouter.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

// Writes down every event and fade; answers in2DMode from `twoD`. When set, `onEvent` runs as
// each event arrives (to see the keys' state at that moment).
class TouchEventRecorder : public KeyboardTouchReceiver {
 public:
  void handleKeyboardTouchEvent(const KeyboardTouchEventType& event) override {
    events.push_back(event.description());
    if (onEvent) onEvent(event);
  }
  void handleKeyboardFadeEvent(bool fade) override { fades.push_back(fade); }
  bool in2DMode() const override { return twoD; }

  std::vector<std::string> events;
  std::vector<bool> fades;
  bool twoD = true;
  std::function<void(const KeyboardTouchEventType&)> onEvent;
};

class TouchViewTest : public ::testing::Test {
 protected:
  const platform::Rect kArea{0, 200, 375, 216};

  void SetUp() override {
    // The keys' suite shares one platform root and bundle.
    enterKeysTestRoot();
    setGlobalLocale("en");
    OrvalaSharedSettingsManager().setDisplayUppercase(false);
    window = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    keyLayer = std::make_shared<platform::View>(kArea);
    window->addSubview(keyLayer);
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (int r = 0; r < 3; ++r) {
      const std::string row = rows[r];
      for (std::size_t i = 0; i < row.size(); ++i) {
        auto item = letterKey("en", row.substr(i, 1));
        EXPECT_TRUE(item);
        const platform::Rect frame(3 + 37.0 * static_cast<double>(i) + 18.0 * r, 10 + 52.0 * r, 34, 42);
        auto key = KeyboardKeyButton::make(platform::Rect());
        key->setDisplayAsLowercase(true);
        key->setKeyItem(KeyboardKeyItem(*item, frame, 20));
        keyLayer->addSubview(key);
        keys[row.substr(i, 1)] = key;
        keyViews.push_back(key);
      }
    }
    setGlobalLocale("en");
    touchView = KeyboardTouchView::make(kArea);
    window->addSubview(touchView);
    receiver = std::make_shared<TouchEventRecorder>();
    touchView->setTouchReceiver(receiver);
    touchView->setKeysForTouches(keyViews);
  }
  void TearDown() override {
    // Fingers a test leaves down are let go, so that no touch outlives its window.
    for (int finger = 1; finger <= 3; ++finger) {
      if (window->touchRouter()->activeTouchCount() == 0) break;
      window->sendTouch(platform::systemUptime(), finger, platform::TouchPhase::Cancelled, {0, 0});
    }
    OrvalaSharedSettingsManager().setDisplayUppercase(false);
    setGlobalLocale("en");
  }

  // The centre of a key in window coordinates, moved by (dx, dy).
  platform::Point at(const std::string& key, double dx = 0, double dy = 0) const {
    const platform::Rect f = keys.at(key)->frame();
    return {kArea.origin.x + f.origin.x + f.size.width / 2 + dx, kArea.origin.y + f.origin.y + f.size.height / 2 + dy};
  }
  // The same point in the touch view's coordinates.
  platform::Point local(platform::Point windowPoint) const {
    return {windowPoint.x - kArea.origin.x, windowPoint.y - kArea.origin.y};
  }
  void play(const std::vector<platform::testing::TouchStep>& steps) { clock.play(*window, steps); }
  std::vector<std::string> highlightedKeys() const {
    std::vector<std::string> out;
    for (const auto& [name, key] : keys) {
      if (key->isHighlighted()) out.push_back(name);
    }
    return out;
  }

  platform::testing::TouchClock clock;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::View> keyLayer;
  std::map<std::string, std::shared_ptr<KeyboardKeyButton>> keys;
  std::vector<std::shared_ptr<platform::View>> keyViews;
  std::shared_ptr<KeyboardTouchView> touchView;
  std::shared_ptr<TouchEventRecorder> receiver;
};

}  // namespace orvala::testing
