// The desktop window on SDL's dummy video driver (no display needed): the mouse's presses, drags
// and releases reach the screen as fingers, Ctrl adds the mirrored second finger, keys reach the
// handler, each frame runs the main loop by one frame's time on the virtual clock and draws the
// screen anew (animations in flight included), and closing writes what was shown.
// tests/tools/window/ drives the real programs under Xvfb.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/render/DesktopWindow.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/views/ViewAnimation.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// Red and blue share no channel, so the halfway point between them reads as red 0.5 and blue 0.5,
// and green is kept for the mark a lifted finger leaves.
const Color kWhite = Color::fromRGBA(1, 1, 1);
const Color kRed = Color::fromRGBA(1, 0, 0);
const Color kBlue = Color::fromRGBA(0, 0, 1);
const Color kGreen = Color::fromRGBA(0, 1, 0);

// ---- The mouse as fingers, on its own ----

struct FingersCase {
  const char* name;
  bool twoFingers;
  std::vector<FingerChange> expected;  // press (20,30), drag (40,10), release (40,10)
};

// Each case runs one gesture on a 100 by 80 area. The second finger is the first turned about the
// centre: (20,30) gives (100-20, 80-30) = (80,50), and (40,10) gives (60,70). In every batch
// finger 1 comes before finger 2.
TEST(MouseFingers, PressDragReleaseAsOneOrTwoMirroredFingers) {
  const FingersCase cases[] = {
      {"one finger",
       false,
       {{1, TouchPhase::Began, {20, 30}}, {1, TouchPhase::Moved, {40, 10}}, {1, TouchPhase::Ended, {40, 10}}}},
      {"two fingers mirrored about the centre (50,40)",
       true,
       {{1, TouchPhase::Began, {20, 30}},
        {2, TouchPhase::Began, {80, 50}},
        {1, TouchPhase::Moved, {40, 10}},
        {2, TouchPhase::Moved, {60, 70}},
        {1, TouchPhase::Ended, {40, 10}},
        {2, TouchPhase::Ended, {60, 70}}}},
  };
  for (const auto& c : cases) {
    MouseFingers fingers(Size{100, 80});
    std::vector<FingerChange> got;
    // The calls in a braced list run from left to right, so press, drag and release happen in that
    // order, and each batch is joined to one running list of changes.
    for (const auto& batch :
         {fingers.press({20, 30}, c.twoFingers), fingers.drag({40, 10}), fingers.release({40, 10})}) {
      got.insert(got.end(), batch.begin(), batch.end());
    }
    // This must stop the test on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].finger, c.expected[i].finger) << c.name << " change " << i;
      EXPECT_EQ(got[i].phase, c.expected[i].phase) << c.name << " change " << i;
      EXPECT_EQ(got[i].point, c.expected[i].point) << c.name << " change " << i;
    }
    EXPECT_FALSE(fingers.isDown()) << c.name;
  }
}

// With nothing pressed, drag, release and cancel all return empty batches. Once fingers are down,
// a further press is ignored even if it asks for a different number of fingers.
TEST(MouseFingers, MovesWithoutAPressAndSecondPressesChangeNothingCancelLiftsWhereTheyWere) {
  MouseFingers fingers(Size{100, 80});
  EXPECT_TRUE(fingers.drag({5, 5}).empty());
  EXPECT_TRUE(fingers.release({5, 5}).empty());
  EXPECT_TRUE(fingers.cancel().empty());
  ASSERT_EQ(fingers.press({10, 10}, true).size(), 2u);
  EXPECT_TRUE(fingers.press({30, 30}, false).empty()) << "a press while fingers are down";
  EXPECT_EQ(fingers.fingersDown(), 2);
  // The returned changes are not needed here. The drag only moves the fingers, so that cancel,
  // which is given no point, has to report the last place: (12,14), and (100-12, 80-14) = (88,66)
  // for the mirrored finger.
  fingers.drag({12, 14});
  const auto cancelled = fingers.cancel();
  ASSERT_EQ(cancelled.size(), 2u);
  EXPECT_EQ(cancelled[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(cancelled[0].point, (Point{12, 14}));
  EXPECT_EQ(cancelled[1].point, (Point{88, 66}));
  EXPECT_FALSE(fingers.isDown());
}

// ---- The window ----

// A view that keeps every touch it is told of, and turns green when a finger lifts on it.
class RecordingView : public View {
 public:
  using View::View;
  struct Seen {
    int finger;
    TouchPhase phase;
    Point point;
  };
  std::vector<Seen> seen;
  void touchesBegan(const TouchSet& touches, const Event*) override { note(touches, TouchPhase::Began); }
  void touchesMoved(const TouchSet& touches, const Event*) override { note(touches, TouchPhase::Moved); }
  // Only an ended touch changes the colour, so a green picture proves that a release arrived and
  // was drawn, while a cancelled touch leaves the view as it was.
  void touchesEnded(const TouchSet& touches, const Event*) override {
    note(touches, TouchPhase::Ended);
    setBackgroundColor(kGreen);
  }
  void touchesCancelled(const TouchSet& touches, const Event*) override { note(touches, TouchPhase::Cancelled); }

 private:
  // The phase recorded is that of the method called, not one read from the touch. Finger and point
  // are copied, so an entry keeps what was true at its event however the touch changes later.
  void note(const TouchSet& touches, TouchPhase phase) {
    for (const auto& touch : touches) seen.push_back({touch->finger(), phase, touch->locationInView(nullptr)});
  }
};

// Opens a window over a red view that fills a 100 by 80 point screen. The helpers only queue SDL
// events; nothing reaches the view or the key handler until a test calls runFrame.
class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display is needed: SDL draws into memory.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RunLoop::main().reset();
    screen_ = std::make_shared<Window>(Rect(0, 0, 100, 80));
    screen_->setBackgroundColor(kWhite);
    view_ = std::make_shared<RecordingView>(Rect(0, 0, 100, 80));
    view_->setBackgroundColor(kRed);
    screen_->addSubview(view_);
    DesktopWindowOptions options;
    // At 50 frames a second one frame moves the virtual clock by 0.02 seconds, which the animation
    // test counts on.
    options.framesPerSecond = 50;
    options.screenshot = folder_.path() / "shown.png";
    std::string error;
    window_ = DesktopWindow::open(*screen_, options, &error);
    // A fatal failure here ends SetUp and gtest then skips the test body, so the tests can use
    // window_ without checking it. TearDown still runs.
    ASSERT_TRUE(window_) << error;
    // The handler holds this and appends to keys_. As keys_ is declared after window_ it would be
    // destroyed first, which is one reason TearDown drops the window itself.
    window_->setKeyHandler([this](const DesktopKey& key) { keys_.push_back(key); });
  }
  void TearDown() override {
    // The window goes first, while the screen, the view, the key list and the folder for the
    // screenshot all still exist.
    window_.reset();
    AlertView::dismissAll();
    RunLoop::main().reset();
  }

  // An event of the mouse's at (x, y) in the window's pixels.
  void mouse(Uint32 type, int x, int y) {
    // Zeroing the event leaves every field not set below at zero. SDL copies the event into its
    // queue, so a local one is enough.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = window_->windowID();
      event.motion.x = x;
      event.motion.y = y;
      // The mask says the left button is held during the motion, which makes it a drag.
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = window_->windowID();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on failure. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = window_->windowID();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    // Only the key code is filled in; the scan code and the modifier mask stay zero, so Ctrl is
    // made known by its own key events alone.
    event.key.keysym.sym = code;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window_->windowID();
    // The event holds a small fixed array, so longer text is cut to fit and still ends in a zero
    // byte.
    SDL_strlcpy(event.text.text, typed, sizeof(event.text.text));
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // Takes screen points, not window pixels, and reads the picture last drawn: a change to a view
  // shows here only after a redraw or a frame.
  RGBA shownAt(Point point) const { return window_->picture().colorAt(point); }

  // Members are initialised in the order declared, so clock_ must stand before scopedClock_, which
  // is built from it.
  std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
  ScopedClock scopedClock_{clock_};
  TemporaryDirectory folder_{"orvala-desktop-window"};
  std::shared_ptr<Window> screen_;
  std::shared_ptr<RecordingView> view_;
  std::unique_ptr<DesktopWindow> window_;
  std::vector<DesktopKey> keys_;
};

TEST_F(DesktopWindowTest, ARedrawBetweenFramesShowsTheScreenAsItIsThenAndReadsNoInput) {
  view_->setBackgroundColor(kBlue);
  mouse(SDL_MOUSEBUTTONDOWN, 40, 60);
  window_->redraw();
  EXPECT_TRUE(closeTo(shownAt({50, 40}), RGBA{0, 0, 1, 1}, 0.02)) << describe(shownAt({50, 40}));
  EXPECT_TRUE(view_->seen.empty()) << "the press was read outside a frame";
  // The press was still waiting in the queue, so the first frame delivers it, exactly once.
  ASSERT_TRUE(window_->runFrame());
  EXPECT_EQ(view_->seen.size(), 1u);
}

TEST_F(DesktopWindowTest, TheMouseIsAFingerInScreenPointsAndTheNextFrameShowsWhatItDid) {
  // No frame has run yet, so opening the window must already have drawn the screen.
  EXPECT_TRUE(closeTo(shownAt({50, 40}), RGBA{1, 0, 0, 1}, 0.02)) << describe(shownAt({50, 40}));
  mouse(SDL_MOUSEBUTTONDOWN, 40, 60);
  mouse(SDL_MOUSEMOTION, 60, 62);
  mouse(SDL_MOUSEBUTTONUP, 61, 64);
  ASSERT_TRUE(window_->runFrame());
  ASSERT_EQ(view_->seen.size(), 3u);
  EXPECT_EQ(view_->seen[0].phase, TouchPhase::Began);
  // Mouse places are in pixels, two to a point: (40,60) becomes (20,30). Halves are kept, so the
  // release at (61,64) becomes (30.5,32).
  EXPECT_EQ(view_->seen[0].point, (Point{20, 30}));
  EXPECT_EQ(view_->seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(view_->seen[1].point, (Point{30, 31}));
  EXPECT_EQ(view_->seen[2].phase, TouchPhase::Ended);
  EXPECT_EQ(view_->seen[2].point, (Point{30.5, 32}));
  for (const auto& seen : view_->seen) EXPECT_EQ(seen.finger, 1);
  EXPECT_TRUE(closeTo(shownAt({50, 40}), RGBA{0, 1, 0, 1}, 0.02)) << describe(shownAt({50, 40}));
}

TEST_F(DesktopWindowTest, CtrlHeldAtThePressAddsTheMirroredSecondFinger) {
  view_->setMultipleTouchEnabled(true);
  key(SDL_KEYDOWN, SDLK_LCTRL);
  mouse(SDL_MOUSEBUTTONDOWN, 40, 40);
  key(SDL_KEYUP, SDLK_LCTRL);  // the fingers stay two until they lift
  mouse(SDL_MOUSEMOTION, 50, 40);
  mouse(SDL_MOUSEBUTTONUP, 50, 40);
  ASSERT_TRUE(window_->runFrame());
  std::vector<std::pair<int, Point>> began, ended;
  for (const auto& seen : view_->seen) {
    if (seen.phase == TouchPhase::Began) began.push_back({seen.finger, seen.point});
    if (seen.phase == TouchPhase::Ended) ended.push_back({seen.finger, seen.point});
  }
  // The press at pixel (40,40) is point (20,20), mirrored to (80,60). The release at (50,40) is
  // (25,20), mirrored to (75,60), although Ctrl was let go before the drag.
  EXPECT_EQ(began, (std::vector<std::pair<int, Point>>{{1, {20, 20}}, {2, {80, 60}}}));
  EXPECT_EQ(ended, (std::vector<std::pair<int, Point>>{{1, {25, 20}}, {2, {75, 60}}}));
}

TEST_F(DesktopWindowTest, TextAndTheKeysThatTypeNoneReachTheHandler) {
  text("é");
  key(SDL_KEYDOWN, SDLK_a);  // a letter's key is told as the text it types, not as a key
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_RETURN);
  ASSERT_TRUE(window_->runFrame());
  // Five from six events: the text, three for Backspace and one for Return. The letter's key adds
  // none.
  ASSERT_EQ(keys_.size(), 5u);
  EXPECT_EQ(keys_[0].name, DesktopKeyName::Text);
  EXPECT_EQ(keys_[0].text, "é");
  const std::pair<DesktopKeyName, DesktopKeyPhase> expected[] = {
      {DesktopKeyName::Backspace, DesktopKeyPhase::Pressed},
      {DesktopKeyName::Backspace, DesktopKeyPhase::Repeated},
      {DesktopKeyName::Backspace, DesktopKeyPhase::Released},
      {DesktopKeyName::Return, DesktopKeyPhase::Pressed},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(keys_[i + 1].name, expected[i].first) << desktopKeyNameString(keys_[i + 1].name);
    EXPECT_EQ(keys_[i + 1].phase, expected[i].second) << i;
    EXPECT_TRUE(keys_[i + 1].text.empty());
  }
}

TEST_F(DesktopWindowTest, EachFrameRunsTheLoopOneFrameOnAndShowsAnAnimationInFlight) {
  int fired = 0;
  // Due after 0.1 seconds, or about five frames, so it must have run once, and not again, by the
  // end of the first 25.
  RunLoop::main().asyncAfter(0.1, [&fired] { ++fired; });
  ViewAnimation::animateWithDuration(1, 0, ViewAnimationOptionCurveLinear,
                                     [this] { view_->setBackgroundColor(kBlue); });
  const double start = clock_->uptime();
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(window_->runFrame());
  EXPECT_NEAR(clock_->uptime() - start, 0.5, 1e-9) << "25 frames at 50 a second";
  EXPECT_EQ(fired, 1);
  const RGBA midway = shownAt({50, 40});
  // After 0.5 of 1 second the linear curve is halfway from red to blue. One frame is worth 0.02,
  // so the tolerance of 0.06 allows for about three frames.
  EXPECT_TRUE(closeTo(midway, RGBA{0.5, 0, 0.5, 1}, 0.06)) << describe(midway);
  // Thirty more frames bring the total to 1.1 seconds, past the animation's end, so the final blue
  // must stay.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(window_->runFrame());
  EXPECT_TRUE(closeTo(shownAt({50, 40}), RGBA{0, 0, 1, 1}, 0.02)) << describe(shownAt({50, 40}));
}

TEST_F(DesktopWindowTest, EscapeClosesTheWindowCancellingHeldFingersAndWritesWhatItShowed) {
  mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
  // The press needs a frame of its own so that a finger is really down when Escape arrives.
  ASSERT_TRUE(window_->runFrame());
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_FALSE(window_->runFrame());
  EXPECT_FALSE(window_->isOpen());
  EXPECT_FALSE(window_->runFrame()) << "a closed window runs no more frames";
  ASSERT_FALSE(view_->seen.empty());
  EXPECT_EQ(view_->seen.back().phase, TouchPhase::Cancelled);
  const auto shown = Image::contentsOfFile(folder_.path() / "shown.png");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), (Size{200, 160})) << "the picture at two pixels a point";
  EXPECT_TRUE(window_->close()) << "closing again does nothing";
}

TEST_F(DesktopWindowTest, WhileAnAlertIsUpItIsShownOverTheScreenAndTakesTheFingers) {
  auto alert = std::make_shared<AlertView>("Title", "Message", std::weak_ptr<AlertViewDelegate>(), "OK");
  alert->show();
  ASSERT_TRUE(alert->window());
  ASSERT_TRUE(window_->runFrame());
  const RGBA screen = shownAt({50, 40});
  EXPECT_FALSE(closeTo(screen, RGBA{1, 0, 0, 1}, 0.1)) << "the alert's window is drawn over the red view";
  // Pixel (100,80) is point (50,40), the middle of the screen, where the red view would take the
  // touch if no alert lay over it.
  mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
  mouse(SDL_MOUSEBUTTONUP, 100, 80);
  ASSERT_TRUE(window_->runFrame());
  EXPECT_TRUE(view_->seen.empty()) << "the fingers went to the alert's window";
}

TEST_F(DesktopWindowTest, ASecondWindowOrAScreenWithNoSizeIsRefusedWithTheReason) {
  std::string error;
  EXPECT_FALSE(DesktopWindow::open(*screen_, {}, &error));
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  // The open window has to go first, or the next attempt could be refused for the same reason as
  // the last and the size would go untested.
  window_.reset();
  // One side of zero is enough to be refused, even though the height is usable.
  Window empty(Rect(0, 0, 0, 80));
  error.clear();
  EXPECT_FALSE(DesktopWindow::open(empty, {}, &error));
  EXPECT_NE(error.find("positive"), std::string::npos) << error;
}

// Without a display SDL would fall back to its off-screen driver: a window nobody sees, and a
// program waiting for a person who cannot reach it. It is refused with the reason instead.
TEST(DesktopWindowWithoutDisplay, IsRefusedRatherThanOpenedOffScreen) {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
    // optional keeps a variable that was unset apart from one set to an empty string.
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    // The fixture's tests leave the dummy driver set in this process, so it must be cleared along
    // with the X11 and Wayland displays.
    unsetenv(name);
  }
  Window screen(Rect(0, 0, 100, 80));
  std::string error;
  EXPECT_FALSE(DesktopWindow::open(screen, {}, &error));
  EXPECT_NE(error.find("no window can be opened here"), std::string::npos) << error;
  // The checks above are EXPECTs, so this runs even when they fail and later tests get their
  // environment back. Variables that were unset before simply stay unset.
  for (const auto& [name, value] : saved) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
  }
}

}  // namespace
}  // namespace platform
