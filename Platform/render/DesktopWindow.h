#pragma once
// A window on this machine's desktop (SDL2) that shows a platform::Window as a phone's screen and
// lets a person use it. The app (`orvala --window`) and the keyboard's host (`orvala-sim
// --window`) both show their screens through it. It runs on a desktop and under Xvfb alike.
//
// What it shows: `screen`, laid out and painted at its presentation values on black, then over
// it the windows of the alerts that are up (AlertView.h), at `scale` pixels per point (2 by
// default). The picture is drawn anew every frame, after the main run loop has run up to the
// frame's time, so animations, timers and blocks posted from other threads show as they happen.
// The window may be resized; the picture keeps its shape (black bars fill the rest).
//
// The mouse is a finger. Pressing the left button lands finger 1 at the pointer, dragging moves
// it, releasing lifts it. With Ctrl held as the button goes down, finger 2 lands as well, at the
// point mirrored about the screen's centre, and moves mirrored with finger 1 (a pinch when
// dragged towards or away from the centre, a two-finger turn when dragged around it); both lift
// together. Touches go to the front alert's window while one is up, else to `screen`. The
// fingers are cancelled when the window loses the mouse while they are down or closes.
//
// The computer's keyboard is reported to the key handler: typed text (with the system's layout,
// Shift and dead keys) as `DesktopKeyName::Text` with its UTF-8, the keys that type no text
// (Return, Backspace, the arrows...) as presses, repeats while held, and releases. Escape and the
// window's close box close the window; F12 writes the screenshot at once. SIGINT and SIGTERM
// close it too, as the close box does.
//
// Time is the main run loop's clock (Clock.h): with the real clock a frame waits for its time;
// with a virtual clock (tests) a frame advances it by one frame's length and never sleeps.
//
// Main thread only; one DesktopWindow at a time in a process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/render/DesktopWindowFingers.h"
#include "Platform/render/Render.h"

namespace platform {

class Window;

struct DesktopWindowOptions {
  std::string title = "Orvala";
  Float scale = 2;              // pixels per point of the picture
  double framesPerSecond = 60;  // how often the picture is drawn
  // When set, what the window shows is written here as PNG when it closes, and on F12.
  std::filesystem::path screenshot;
};

// The keys reported to the key handler; Text for everything that types text (space included).
enum class DesktopKeyName {
  Text,
  Return,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
};

// "text", "return", "backspace", "delete", "tab", "left", "right", "up", "down", "home", "end",
// "page-up", "page-down".
const char* desktopKeyNameString(DesktopKeyName name);

enum class DesktopKeyPhase { Pressed, Repeated, Released };

struct DesktopKey {
  DesktopKeyName name = DesktopKeyName::Text;
  DesktopKeyPhase phase = DesktopKeyPhase::Pressed;  // text is always Pressed
  std::string text;                                  // Text: what was typed, UTF-8; else empty
  bool shift = false;
  bool control = false;
  bool alt = false;
};

class DesktopWindow {
 public:
  using KeyHandler = std::function<void(const DesktopKey&)>;
  using FrameHandler = std::function<void()>;

  // Opens the window showing `screen`, which must outlive it. nullptr, with the reason in
  // `error`, when no window can be opened here (no display, a second window, a bad size).
  static std::unique_ptr<DesktopWindow> open(Window& screen, DesktopWindowOptions options, std::string* error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Told of each key (see above); none by default.
  void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
  // Called once a frame, after the input and the run loop and before the drawing: the program's
  // own work for the frame. It may call close().
  void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }

  // One frame: the input that arrived, the run loop up to the frame's time, the frame handler,
  // the picture drawn and shown. False once the window is closed (nothing is done then).
  bool runFrame();
  // Runs frames until the window is closed; false when the screenshot on closing failed.
  bool run();
  // Draws the screen as it is now and shows it, reading no input: for a program that runs the
  // loop itself for a while within a frame (a finger it holds down) and wants the window to keep
  // up meanwhile. Nothing when the window is closed.
  void redraw();
  // Cancels fingers that are down, writes the screenshot when one was asked for, and takes the
  // window off the desktop. False when the screenshot could not be written (logged). Once only:
  // later calls return true and do nothing.
  bool close();
  bool isOpen() const { return open_; }

  // The picture drawn last (what the window shows), and it written as PNG (false, logged, when
  // the file cannot be written).
  const Canvas& picture() const { return *picture_; }
  bool writeScreenshot(const std::filesystem::path& path) const;

  // The SDL window's identifier, for events addressed to it.
  std::uint32_t windowID() const;

 private:
  struct Native;
  DesktopWindow(Window& screen, DesktopWindowOptions options);
  bool handleEvents();
  void handleKey(const void* event);
  void noteControl(int keyCode, bool down);
  // The front alert's window while one is up (a finger landing now lands there), else nullptr.
  std::shared_ptr<Window> frontAlertWindow() const;
  void sendFingers(const std::vector<FingerChange>& changes);
  void draw();
  void present();

  Window& screen_;
  DesktopWindowOptions options_;
  std::unique_ptr<Native> native_;
  std::unique_ptr<Canvas> picture_;
  MouseFingers fingers_;
  KeyHandler keyHandler_;
  FrameHandler frameHandler_;
  std::shared_ptr<Window> target_;  // where the fingers that are down landed; nullptr: the screen
  double nextFrame_ = 0;
  bool open_ = false;
  bool screenshotWritten_ = true;
};

}  // namespace platform
