/*
 * Runs an SDL window that shows a Canvas picture of the screen and feeds mouse and keyboard input
 * back to the program. Each frame reads the queued events, runs the main run loop up to the
 * frame's time, calls the frame handler, then draws the picture and copies it to an SDL texture.
 * Mouse events pass through MouseFingers, whose changes are sent as touches to the screen or to an
 * alert's window. Opening starts SDL's video and closing stops it, so the SDL objects live
 * strictly between the two.
 */
#include "Platform/render/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

// One window at a time: SDL's video is set up and taken down with it.
bool windowIsOpen = false;

// The frame rate is divided by and the scale divides mouse positions, so zero and NaN must be kept
// out.
bool isUsable(double value) { return std::isfinite(value) && value > 0; }

// The keys that type no text, by SDL's key code.
std::optional<DesktopKeyName> specialKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    // The keypad's Enter is not told apart from Return.
    case SDLK_KP_ENTER:
      return DesktopKeyName::Return;
    case SDLK_BACKSPACE:
      return DesktopKeyName::Backspace;
    case SDLK_DELETE:
      return DesktopKeyName::Delete;
    case SDLK_TAB:
      return DesktopKeyName::Tab;
    case SDLK_LEFT:
      return DesktopKeyName::Left;
    case SDLK_RIGHT:
      return DesktopKeyName::Right;
    case SDLK_UP:
      return DesktopKeyName::Up;
    case SDLK_DOWN:
      return DesktopKeyName::Down;
    case SDLK_HOME:
      return DesktopKeyName::Home;
    case SDLK_END:
      return DesktopKeyName::End;
    case SDLK_PAGEUP:
      return DesktopKeyName::PageUp;
    case SDLK_PAGEDOWN:
      return DesktopKeyName::PageDown;
    default:
      // Letters, digits and space end up here; what they type arrives separately as SDL_TEXTINPUT.
      return std::nullopt;
  }
}

// The window's size in pixels for a picture of `width` x `height`: the picture's own, made
// smaller (keeping its shape) when the display cannot hold it.
void fitToDisplay(int& width, int& height) {
  // When the first display's usable area cannot be read, the size stays as it was. Otherwise the
  // tighter of the two ratios applies to both sides, and 1.0 prevents enlarging: 800 x 2000 on a
  // usable 1920 x 1000 gives min(1, 2.4, 0.5) = 0.5, so 400 x 1000.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double shrink = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
  width = std::max(1, static_cast<int>(width * shrink));
  height = std::max(1, static_cast<int>(height * shrink));
}

}  // namespace

const char* desktopKeyNameString(DesktopKeyName name) {
  switch (name) {
    case DesktopKeyName::Text:
      return "text";
    case DesktopKeyName::Return:
      return "return";
    case DesktopKeyName::Backspace:
      return "backspace";
    case DesktopKeyName::Delete:
      return "delete";
    case DesktopKeyName::Tab:
      return "tab";
    case DesktopKeyName::Left:
      return "left";
    case DesktopKeyName::Right:
      return "right";
    case DesktopKeyName::Up:
      return "up";
    case DesktopKeyName::Down:
      return "down";
    case DesktopKeyName::Home:
      return "home";
    case DesktopKeyName::End:
      return "end";
    case DesktopKeyName::PageUp:
      return "page-up";
    case DesktopKeyName::PageDown:
      return "page-down";
  }
  // Reached only by a value outside the enum.
  return "text";
}

// Keeps the SDL types out of the header, which merely declares this struct.
struct DesktopWindow::Native {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Point pointer;  // the mouse, in screen points
  // The Ctrl keys held, followed through the key events in their order (the modifier state SDL
  // reports is that after every event already read, which may be later than a press).
  bool leftControl = false;
  bool rightControl = false;
  bool controlHeld() const { return leftControl || rightControl; }
  // Goes in reverse order of creation, since the texture belongs to the renderer and the renderer
  // to the window. The null checks cover an opening that failed half way.
  ~Native() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// Touches no SDL; open() does that. The size given to fingers_ here is the one mirroring uses from
// then on.
DesktopWindow::DesktopWindow(Window& screen, DesktopWindowOptions options)
    : screen_(screen),
      options_(std::move(options)),
      native_(std::make_unique<Native>()),
      fingers_(screen.bounds().size) {}

// Checks what needs no SDL first, then starts the video, then creates the objects. Each failure
// after the start has to stop the video again itself, because close() does nothing until open_ is
// set.
std::unique_ptr<DesktopWindow> DesktopWindow::open(Window& screen, DesktopWindowOptions options, std::string* error) {
  const auto fail = [error](std::string reason) -> std::unique_ptr<DesktopWindow> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  const Size size = screen.bounds().size;
  if (!isUsable(size.width) || !isUsable(size.height) || !isUsable(options.scale) ||
      !isUsable(options.framesPerSecond)) {
    return fail("the screen's size, the scale and the frame rate must be positive");
  }
  if (windowIsOpen) return fail("a desktop window is already open");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no window can be opened here: ") + SDL_GetError());
  // Without a display SDL falls back to its off-screen driver, whose window nobody sees: the
  // program would wait for a person who cannot reach it. Only a driver asked for by name (the
  // tests' dummy one) is taken without a display.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == driver)) {
    // Balances the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no window can be opened here: there is no display (set DISPLAY, or run under xvfb-run)");
  }

  // The constructor is private, which std::make_unique could not call.
  std::unique_ptr<DesktopWindow> desktop(new DesktopWindow(screen, std::move(options)));
  desktop->picture_ = std::make_unique<Canvas>(size, desktop->options_.scale);
  const int pixelsWide = static_cast<int>(desktop->picture_->pixelWidth());
  const int pixelsHigh = static_cast<int>(desktop->picture_->pixelHeight());
  int windowWide = pixelsWide, windowHigh = pixelsHigh;
  fitToDisplay(windowWide, windowHigh);

  Native& native = *desktop->native_;
  // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture. It
  // smooths the picture when the window is not at the picture's size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  native.window = SDL_CreateWindow(desktop->options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   windowWide, windowHigh, SDL_WINDOW_RESIZABLE);
  if (native.window) native.renderer = SDL_CreateRenderer(native.window, -1, 0);
  // The renderer maps the mouse from the window's pixels to the picture's, whatever the
  // window's size: events arrive in picture pixels.
  if (native.renderer && SDL_RenderSetLogicalSize(native.renderer, pixelsWide, pixelsHigh) == 0) {
    native.texture = SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       pixelsWide, pixelsHigh);
  }
  // One test covers all the steps above, as a failure in any of them leaves the texture null.
  if (!native.texture) {
    // The message is copied before the cleanup, whose SDL calls could replace it. The SDL objects
    // then go before the video they depend on.
    std::string reason = std::string("cannot open the window: ") + SDL_GetError();
    desktop->native_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::move(reason));
  }
  // Asks SDL for the SDL_TEXTINPUT events that carry typed text.
  SDL_StartTextInput();
  windowIsOpen = true;
  desktop->open_ = true;
  // The first runFrame() aims one frame's length after this moment.
  desktop->nextFrame_ = systemUptime();
  // Fills the window at once, without waiting for the first runFrame().
  desktop->draw();
  desktop->present();
  return desktop;
}

DesktopWindow::~DesktopWindow() { close(); }

// Returns 0 once the window is closed, as native_ is gone by then.
std::uint32_t DesktopWindow::windowID() const {
  return native_ && native_->window ? SDL_GetWindowID(native_->window) : 0;
}

// The order matters: input comes before the run loop and the frame handler, so the picture drawn
// at the end already shows their response to it.
bool DesktopWindow::runFrame() {
  if (!open_) return false;
  if (!handleEvents()) {
    close();
    return false;
  }
  const double now = systemUptime();
  // Frames are spaced from the previous target, not from now, so small delays do not add up. A
  // late frame drops the lost time instead of rushing to catch up: at 50 frames a second a target
  // of 10.00 is followed by 10.02, but if it is already 10.10 the target becomes 10.10 and the
  // next 10.12.
  nextFrame_ = std::max(nextFrame_ + 1 / options_.framesPerSecond, now);
  RunLoop::main().runUntilDate(nextFrame_);
  if (frameHandler_) frameHandler_();
  // The handler or a block on the run loop may have closed the window, and present() needs
  // native_.
  if (!open_) return false;
  draw();
  present();
  return true;
}

void DesktopWindow::redraw() {
  if (!open_) return;
  draw();
  present();
}

bool DesktopWindow::run() {
  while (runFrame()) {
  }
  // Set by close(), which may have been called from within a frame, where its own result is not
  // seen here.
  return screenshotWritten_;
}

// Fingers are cancelled first, so that views get an end to their touches. The screenshot comes
// from picture_, which outlives the SDL objects and stays readable after closing. The SDL objects
// are destroyed before the video is stopped.
bool DesktopWindow::close() {
  if (!open_) return true;
  sendFingers(fingers_.cancel());
  open_ = false;
  bool written = true;
  if (!options_.screenshot.empty()) written = writeScreenshot(options_.screenshot);
  screenshotWritten_ = written;
  SDL_StopTextInput();
  native_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  windowIsOpen = false;
  return written;
}

// Writes the picture as last drawn; nothing is laid out or painted again.
bool DesktopWindow::writeScreenshot(const std::filesystem::path& path) const { return picture_->writePNG(path); }

// Empties SDL's queue without waiting. False means the window should close, which is left to
// runFrame(); events still queued behind the closing one are not read.
bool DesktopWindow::handleEvents() {
  const Float scale = options_.scale;
  // Mouse events are in picture pixels, so at scale 2 the position (150, 301) is the point (75,
  // 150.5).
  const auto toPoints = [scale](int x, int y) { return Point{x / scale, y / scale}; };
  const std::uint32_t id = windowID();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // SDL also turns SIGINT and SIGTERM into this event.
        return false;
      case SDL_WINDOWEVENT:
        if (event.window.windowID != id) break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The button may be released over another window, so a finger left down here might never
          // be lifted.
          sendFingers(fingers_.cancel());
          native_->leftControl = native_->rightControl = false;  // released elsewhere, unseen
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
        native_->pointer = toPoints(event.button.x, event.button.y);
        // Chosen at the press and kept until the fingers lift, so a drag goes on reaching the same
        // window even if an alert appears or leaves meanwhile.
        target_ = frontAlertWindow();
        sendFingers(fingers_.press(native_->pointer, native_->controlHeld()));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.windowID != id) break;
        // Followed with no button down as well, since present() places the second finger's mark
        // from it.
        native_->pointer = toPoints(event.motion.x, event.motion.y);
        sendFingers(fingers_.drag(native_->pointer));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
        native_->pointer = toPoints(event.button.x, event.button.y);
        sendFingers(fingers_.release(native_->pointer));
        break;
      case SDL_KEYDOWN:
        // Comes before the other key handling, so the Ctrl state is current for a mouse press
        // later in the same queue.
        noteControl(event.key.keysym.sym, true);
        if (event.key.keysym.sym == SDLK_ESCAPE) return false;
        // Ignoring repeats makes a held F12 write one screenshot. The key is not passed on to the
        // key handler.
        if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) {
          if (options_.screenshot.empty()) {
            systemLog("DesktopWindow: no screenshot file was given");
          } else if (writeScreenshot(options_.screenshot)) {
            printLine("screenshot " + options_.screenshot.string());
          }
          break;
        }
        handleKey(&event.key);
        break;
      case SDL_KEYUP:
        noteControl(event.key.keysym.sym, false);
        handleKey(&event.key);
        break;
      case SDL_TEXTINPUT: {
        DesktopKey key;
        key.text = event.text.text;
        // A text event carries no modifiers of its own, so they are asked of SDL.
        const SDL_Keymod mods = SDL_GetModState();
        key.shift = (mods & KMOD_SHIFT) != 0;
        key.control = (mods & KMOD_CTRL) != 0;
        key.alt = (mods & KMOD_ALT) != 0;
        if (keyHandler_ && !key.text.empty()) keyHandler_(key);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// The two keys are tracked apart, so letting go of one while the other is held still counts as
// Ctrl held.
void DesktopWindow::noteControl(int keyCode, bool down) {
  if (keyCode == SDLK_LCTRL) native_->leftControl = down;
  if (keyCode == SDLK_RCTRL) native_->rightControl = down;
}

// The argument must point to an SDL_KeyboardEvent; it is a void pointer so that the header needs
// no SDL. Keys that specialKey() does not know are dropped here.
void DesktopWindow::handleKey(const void* keyEvent) {
  const auto& event = *static_cast<const SDL_KeyboardEvent*>(keyEvent);
  const auto name = specialKey(event.keysym.sym);
  if (!name || !keyHandler_) return;
  DesktopKey key;
  key.name = *name;
  // The release is tested first, so the repeat flag matters for key-down events alone.
  key.phase = event.type == SDL_KEYUP ? DesktopKeyPhase::Released
              : event.repeat          ? DesktopKeyPhase::Repeated
                                      : DesktopKeyPhase::Pressed;
  key.shift = (event.keysym.mod & KMOD_SHIFT) != 0;
  key.control = (event.keysym.mod & KMOD_CTRL) != 0;
  key.alt = (event.keysym.mod & KMOD_ALT) != 0;
  keyHandler_(key);
}

// The last alert in the list is the one paintScreen() paints on top, so the touch goes to what the
// person sees in front.
std::shared_ptr<Window> DesktopWindow::frontAlertWindow() const {
  const auto alerts = AlertView::visibleAlertViews();
  return alerts.empty() ? nullptr : alerts.back()->window();
}

// Layout is brought up to date before the touches are sent, so they meet the views where they now
// belong. Both fingers' changes share one time.
void DesktopWindow::sendFingers(const std::vector<FingerChange>& changes) {
  if (changes.empty()) return;
  Window& window = target_ ? *target_ : screen_;
  window.layoutForDrawing();
  const double now = systemUptime();
  for (const FingerChange& change : changes) window.sendTouch(now, change.finger, change.phase, change.point);
  // A release or cancel has already set the count to zero by now, so the target lasts through the
  // final touch and is then let go.
  if (!fingers_.isDown()) target_.reset();
}

// Cleared each time because painting adds to the old picture. The opaque black also keeps the
// alpha full, which present() relies on.
void DesktopWindow::draw() {
  picture_->clear(Color::fromRGBA(0, 0, 0, 1));
  paintScreen(*picture_, screen_);
}

void DesktopWindow::present() {
  Native& native = *native_;
  // The picture is opaque (painted on black), so Cairo's premultiplied words are SDL's ARGB8888.
  SDL_UpdateTexture(native.texture, nullptr, picture_->pixelRows(), static_cast<int>(picture_->rowBytes()));
  // Black fills the bars beside the picture when the window has another shape.
  SDL_SetRenderDrawColor(native.renderer, 0, 0, 0, 255);
  SDL_RenderClear(native.renderer);
  SDL_RenderCopy(native.renderer, native.texture, nullptr, nullptr);
  // Where the second finger is (or would land, while Ctrl is held): a square that the picture and
  // the screenshot leave out.
  if (fingers_.fingersDown() == 2 || native.controlHeld()) {
    // On a 320 x 480 screen a pointer at (100, 100) mirrors to (220, 380). At scale 2 that is
    // pixel (440, 760) with a radius of 16, so the square starts at (424, 744) and is 32 wide.
    const Point mirrored = fingers_.mirrored(native.pointer);
    const int radius = static_cast<int>(8 * options_.scale);
    const SDL_Rect mark{static_cast<int>(mirrored.x * options_.scale) - radius,
                        static_cast<int>(mirrored.y * options_.scale) - radius, 2 * radius, 2 * radius};
    SDL_SetRenderDrawColor(native.renderer, 255, 64, 64, 255);
    SDL_RenderDrawRect(native.renderer, &mark);
  }
  SDL_RenderPresent(native.renderer);
}

}  // namespace platform
