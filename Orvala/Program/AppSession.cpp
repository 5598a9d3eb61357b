/*
 * Runs the app inside this process and plays a user's actions on it. start prepares the device,
 * the resources and the keyboard, launches the app and prints the first screen; it has to come
 * before any command. runScript then parses line by line and hands each command to run, which
 * turns it into touches, scrolling, typing or a change of app or system state, lets the run loop
 * catch up and prints the screen again. Actions that can fail return a status, and the first
 * failure ends the script. The clock, when it is virtual, is shared by the touch methods, which
 * move it forward themselves.
 */
#include "Orvala/Program/AppSession.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Orvala/Program/AppDevice.h"
#include "Orvala/Program/ScreenReport.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Orvala/Shell/ShareLinks.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/KeyboardSettings.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/render/Render.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/lists/CollectionView.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/lists/TableView.h"

namespace orvala::program {

using platform::Point;
using platform::printLine;

namespace {

// Seconds a step is given to finish (a presentation takes 0.3, a page settles within 0.5).
constexpr double kSettleSeconds = 1.0;

// Searches depth first, a view before its subviews and the subviews in their order, so the first
// match wins. A hidden view is skipped with everything inside it. The pointer returned is not
// owned by the caller.
template <class Found>
Found* findView(platform::View& view) {
  if (!view.isHidden()) {
    if (auto* found = dynamic_cast<Found*>(&view)) return found;
    for (const auto& subview : view.subviews()) {
      if (auto* found = findView<Found>(*subview)) return found;
    }
  }
  return nullptr;
}

// The title of "tap row S TITLE" and "swipe row S TITLE".
std::optional<std::string> rowTitleIn(const ScriptCommand& command) {
  // "row 2 Title" has three words and carries a title; "row 2.1" has two, and the row is then
  // found by number.
  if (command.words.size() == 3) return command.words[2];
  return std::nullopt;
}

}  // namespace

platform::Status AppSession::start(const SessionOptions& options) {
  options_ = options;
  // clock_ stays null when the run uses real time, and tapAt and swipeAcross test it to choose how
  // time passes during a gesture.
  if (options.virtualTime) {
    clock_ = std::make_shared<platform::VirtualClock>();
    platform::RunLoop::main().reset();
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
  }
  if (options.deviceModel) platform::Device::setHardwareModelIdentifier(*options.deviceModel);
  // A device that cannot be prepared ends the start before anything is launched, whereas missing
  // keyboard resources are only reported and the app goes on without a keyboard.
  if (platform::Status device = prepareAppDevice(options.pictures); !device) return device;
  // The app reads the keyboard definitions of its bundle too (the language screens).
  const platform::Status resources = addKeyboardResources(options.keyboardResources, options.keyboardData);
  if (!resources) std::fprintf(stderr, "orvala: %s\n", resources.message().c_str());
  if (!options.keyboardPlugin.empty()) {
    if (!resources) {
      printLine("keyboard: not available, text fields show no keyboard (" + resources.message() + ")");
    } else {
      // The object is kept even when its plug-in does not load. keyboard_ is therefore null only
      // when no plug-in was asked for or the resources failed; isLoaded tells the rest.
      keyboard_ = std::make_unique<AppKeyboard>(options.keyboardPlugin);
    }
  }
  if (keyboard_) {
    if (!keyboard_->isLoaded()) {
      printLine("keyboard: not available, text fields show no keyboard (" + keyboard_->problem() + ")");
    } else {
      printLine("keyboard: loaded from " + options.keyboardPlugin.string());
    }
  }
  registerAppStoryboards();
  // The function reads keyboard_ when the window is made, so the choice of keyboard has to be
  // settled before the launch. It holds a bare pointer to this session, which must therefore
  // outlive every call of it.
  delegate_ = std::make_shared<AppDelegate>([this](platform::Rect bounds) {
    return keyboard_ ? keyboard_->makeWindow(bounds) : std::make_shared<platform::Window>(bounds);
  });
  // The settings URL opens the platform's stand-in for the phone's settings, where the user adds
  // the keyboard and allows it full access.
  platform::Application::sharedApplication().setURLHandler(
      platform::ApplicationSettingsURLScheme,
      [this](const std::string&) { platform::KeyboardSettings::open(window(), installedKeyboards(), "Orvala"); });
  platform::Application::sharedApplication().launch(delegate_);
  // The first report comes after this pause, so it describes the settled screen and not one in the
  // middle of an animation.
  settle(kSettleSeconds);
  printLine("> launch");
  report();
  return platform::Status::ok();
}

void AppSession::settle(double seconds) { platform::RunLoop::main().runFor(seconds); }

// Lines are parsed as they are reached, so the commands before a malformed line have already taken
// effect when false is returned. Both "quit" and the end of the stream give true; only "quit"
// calls finish from here.
bool AppSession::runScript(std::istream& script) {
  std::string line;
  int number = 0;
  while (!finished_ && std::getline(script, line)) {
    // Blank lines and comments count too, so the number in a message is the line's place in the
    // script.
    ++number;
    const auto parsed = parseScriptLine(line);
    if (!parsed) {
      std::fprintf(stderr, "orvala: line %d: %s\n", number, parsed.message().c_str());
      return false;
    }
    const std::optional<ScriptCommand>& command = parsed.value();
    if (!command) continue;
    if (!run(*command)) {
      std::fprintf(stderr, "orvala: line %d: could not %s\n", number, command->line.c_str());
      return false;
    }
  }
  return true;
}

// Relies on the checks of parseScriptLine: the words read by index exist, and a point given to a
// swipe parses. Each branch either leaves its outcome in done or cannot fail, and the common end
// settles and reports.
bool AppSession::run(const ScriptCommand& command) {
  const std::string& verb = command.verb;
  // "share" without a text arrives here with no words, and an empty post text is passed on.
  const std::string arg = command.words.empty() ? "" : command.words[0];
  auto& application = platform::Application::sharedApplication();
  if (verb != "screenshot") printLine("> " + command.line);
  platform::Status done = platform::Status::ok();
  if (verb == "tap") {
    if (arg == "row") {
      done = tapRow(command.words[1], rowTitleIn(command));
    } else if (arg == "item") {
      done = tapItem(command.words[1]);
    } else if (arg == "header") {
      done = tapInHeader(std::stoi(command.words[1]), command.words[2]);
    } else if (const auto point = parsePoint(arg)) {
      done = tapAt({point->first, point->second});
    } else {
      // Reached only when the argument is no place word and no point, so a thing whose name reads
      // like "10,20" is tapped as a point.
      done = tapNamed(arg);
    }
  } else if (verb == "swipe") {
    if (arg == "row") {
      done = swipeRow(command.words[1], rowTitleIn(command));
    } else if (command.words.size() == 2) {
      const auto point = parsePoint(command.words[1]);
      swipeThrough(arg, Point{point->first, point->second});
    } else if (arg == "down") {
      // A plain downward swipe goes this way because swipe knows only left and right; without a
      // point it passes through the middle of the window.
      swipeThrough(arg, std::nullopt);
    } else {
      swipe(arg == "left");
    }
  } else if (verb == "scroll") {
    if (const auto point = parsePoint(arg)) {
      done = scrollTo(point->first, point->second);
    } else {
      done = scrollTo(std::stod(arg), std::nullopt);
    }
  } else if (verb == "type") {
    done = type(arg);
  } else if (verb == "back") {
    done = back();
  } else if (verb == "wait") {
    settle(std::stod(arg));
  } else if (verb == "wait-for") {
    done = waitFor(arg);
  } else if (verb == "idle") {
    idle(std::stod(arg));
  } else if (verb == "background") {
    // With the settings open the app is in the background already.
    if (!platform::KeyboardSettings::current()) application.enterBackground();
  } else if (verb == "foreground") {
    // The user switches back to the app: the settings go.
    if (const auto settings = platform::KeyboardSettings::current()) {
      // Leaving the settings takes the place of enterForeground here, in step with "background",
      // which does nothing while the settings are open.
      settings->returnToApp();
    } else {
      application.enterForeground();
    }
  } else if (verb == "add-keyboard") {
    done = platform::addSystemKeyboard(kKeyboardExtensionBundleIdentifier);
  } else if (verb == "remove-keyboard") {
    done = platform::removeSystemKeyboard(kKeyboardExtensionBundleIdentifier);
  } else if (verb == "forget-keyboards") {
    done = platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey);
  } else if (verb == "install-app") {
    application.setCanOpenURLScheme(arg, true);
  } else if (verb == "share") {
    composeSocialPost(arg);
  } else if (verb == "screenshot") {
    if (drawScreen(arg)) {
      printLine("screenshot " + arg);
    } else {
      done = platform::Status::failure("the picture " + arg + " cannot be written");
    }
  } else if (verb == "quit") {
    // Returns at once, because after the app has ended there is no screen to settle or describe.
    finish();
    return true;
  }
  if (!done) {
    printLine(done.message());
    return false;
  }
  // "wait" has let its own time pass already, so "wait 2" takes 2 seconds and not 3. A screenshot
  // changes nothing on the screen and is neither settled nor reported.
  if (verb != "wait" && verb != "screenshot") settle(kSettleSeconds);
  if (verb != "screenshot") report();
  return true;
}

// Called after the launch and after each successful command but "screenshot" and "quit". The
// opened links come first, then the screen, then the keyboard's frame cut to whole points.
void AppSession::report() {
  reportOpenedURLs();
  for (const std::string& line : describeScreen(window())) printLine(line);
  if (keyboard_) {
    if (const auto view = keyboard_->keyboardView()) {
      const platform::Rect f = view->frame();
      printLine("keyboard plug-in shown at (" + std::to_string(int(f.origin.x)) + ", " +
                std::to_string(int(f.origin.y)) + ", " + std::to_string(int(f.size.width)) + ", " +
                std::to_string(int(f.size.height)) + ")");
    }
  }
  if (!options_.framesFolder.empty()) {
    char name[32];
    // The counter goes up with each report, giving names such as frame-007.png. Three digits are
    // the least, not the most: 1000 gives frame-1000.png.
    std::snprintf(name, sizeof name, "frame-%03d.png", frame_++);
    std::filesystem::create_directories(options_.framesFolder);
    drawScreen(options_.framesFolder / name);
  }
}

// The application's list holds the links since the launch, and urlsReported_ remembers how many
// were printed. With 3 links in the list and 2 printed, only the third is printed now.
void AppSession::reportOpenedURLs() {
  const auto& opened = platform::Application::sharedApplication().openedURLs();
  for (; urlsReported_ < opened.size(); ++urlsReported_) {
    const auto& url = opened[urlsReported_];
    printLine((url.opened ? "opened URL " : "could not open URL ") + url.url);
  }
}

bool AppSession::drawScreen(const std::filesystem::path& file) {
  platform::Window& w = window();
  platform::Canvas canvas(w.bounds().size, 2);
  // Opaque black lies under the painting, so places that no view covers come out black instead of
  // transparent.
  canvas.clear(platform::Color::fromRGBA(0, 0, 0, 1));
  platform::paintScreen(canvas, w);
  return canvas.writePNG(file);
}

// An alert has a window of its own, and while one is visible the touches must go there, not to the
// app's window. The last alert in the list is taken; if it has no window yet, the app's window is
// used.
platform::Window& AppSession::touchedWindow() {
  const auto alerts = platform::AlertView::visibleAlertViews();
  if (!alerts.empty() && alerts.back()->window()) return *alerts.back()->window();
  return window();
}

// The point is in window coordinates. Layout runs first so that the touch meets views where they
// will be drawn. The result is always ok, even when nothing lies under the point.
platform::Status AppSession::tapAt(Point point) {
  window().layoutForDrawing();
  platform::Window& w = touchedWindow();
  w.layoutForDrawing();
  const double t = platform::systemUptime();
  w.sendTouch(t, 1, platform::TouchPhase::Began, point);
  // The virtual clock moves by the same 0.05 seconds that separate the two time stamps, so the
  // app's clock and the touch agree on how long the finger was down.
  if (clock_) clock_->advance(0.05);
  w.sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, point);
  return platform::Status::ok();
}

platform::Status AppSession::tapNamed(const std::string& name) {
  // Alert buttons are looked at first, so a button on an alert wins over a thing of the same name
  // on the screen behind it. It is clicked by its index, without a touch.
  if (const auto button = alertButtonWithTitle(name)) {
    button->alert->clickButtonAtIndex(button->index);
    return platform::Status::ok();
  }
  const auto point = tapPointForText(window(), name);
  if (!point) {
    return platform::Status::failure("nothing named \"" + name + "\" on the screen");
  }
  return tapAt(*point);
}

// Gives the row's rectangle in window coordinates, ready for a touch, and may scroll the table to
// get it. Without a title the row comes from the number: "2.1" is section 2, row 1, and "2" alone
// is row 0 of section 2.
platform::Result<platform::Rect> AppSession::rowOnScreen(const std::string& where,
                                                         const std::optional<std::string>& title) {
  const std::size_t dot = where.find('.');
  int section = 0, row = 0;
  // std::stoi throws on an empty or non-numeric part and on a number too large for an int; each
  // becomes the same message.
  try {
    section = std::stoi(where.substr(0, dot));
    if (dot != std::string::npos) row = std::stoi(where.substr(dot + 1));
  } catch (...) {
    return platform::Error{"a row is a section, or section.row"};
  }
  auto front = frontController(window());
  auto* table = front ? findView<platform::TableView>(*front->view()) : nullptr;
  if (!table || section < 0 || section >= table->numberOfSections()) {
    return platform::Error{"no section " + std::to_string(section) + " on the screen"};
  }
  // Scrolled into view first, as a person would.
  const auto scrolledTo = [&](int r) {
    // The row's rectangle and the table's bounds are both in content coordinates, where the
    // bounds' origin is the scroll offset, so they can be compared directly.
    const platform::Rect rect = table->rectForRowAtIndexPath({section, r});
    const auto range = table->verticalRange();
    const platform::Rect visible = table->bounds();
    if (rect.minY() < visible.minY() || rect.maxY() > visible.maxY()) {
      // Leaves the row about a third of the way down. With a visible height of 600 and a row at
      // 900 the offset becomes 700, and the row appears 200 below the top. Near the ends of the
      // content the range limits the offset.
      table->setContentOffset({0, range.clamp(rect.origin.y - visible.size.height / 3)});
    }
    // The conversion has to follow the scrolling, since the row's place in the window depends on
    // the new offset.
    return table->convertRectToView(table->rectForRowAtIndexPath({section, r}), nullptr);
  };
  if (title) {
    // Rows are brought into view one after another because a table has cells only for rows near
    // the visible part. The first row with the title wins; when none has it, the table stays where
    // the search left it.
    for (int r = 0; r < table->numberOfRowsInSection(section); ++r) {
      const platform::Rect rect = scrolledTo(r);
      // Lays out the table at its new offset, so that the cell asked for next exists.
      table->layoutIfNeeded();
      if (auto cell = table->cellForRowAtIndexPath({section, r}); cell && rowTitle(*cell) == *title) return rect;
    }
    return platform::Error{"no row \"" + *title + "\" in section " + std::to_string(section)};
  }
  if (row < 0 || row >= table->numberOfRowsInSection(section)) {
    return platform::Error{"no row " + where + " on the screen"};
  }
  return scrolledTo(row);
}

platform::Status AppSession::tapRow(const std::string& where, const std::optional<std::string>& title) {
  const auto rect = rowOnScreen(where, title);
  if (!rect) return platform::Status::failure(rect.message());
  // Taps at 80% of the width and half the height: a row 320 wide at x 0 is touched at x 256.
  return tapAt({rect->origin.x + rect->size.width * 0.8, rect->origin.y + rect->size.height / 2});
}

platform::Status AppSession::swipeRow(const std::string& where, const std::optional<std::string>& title) {
  const auto rect = rowOnScreen(where, title);
  if (!rect) return platform::Status::failure(rect.message());
  const platform::Float y = rect->origin.y + rect->size.height / 2;
  // The finger moves from 80% to 20% of the width, for a row 320 wide at x 0 from 256 to 64, level
  // all the way.
  swipeAcross({rect->origin.x + rect->size.width * 0.8, y}, {rect->origin.x + rect->size.width * 0.2, y});
  return platform::Status::ok();
}

platform::Status AppSession::tapInHeader(int section, const std::string& name) {
  auto front = frontController(window());
  auto* grid = front ? findView<platform::CollectionView>(*front->view()) : nullptr;
  // No grid, a section out of range and a section without a header all end as empty attributes, so
  // the one test below covers them and grid can be used freely after it.
  const auto attributes = grid && section >= 0 && section < grid->numberOfSections()
                              ? grid->layoutAttributesForSupplementaryElementOfKind(
                                    platform::CollectionElementKindSectionHeader, {section, 0})
                              : std::nullopt;
  if (!attributes) {
    return platform::Status::failure("no header of section " + std::to_string(section) + " on the screen");
  }
  // Scrolled into view first, as a person would.
  const platform::Rect visible = grid->bounds();
  const platform::Rect frame = attributes->frame;
  // The header is moved to the top of the visible part, as far as the vertical range allows; the
  // horizontal offset stays.
  if (frame.minY() < visible.minY() || frame.maxY() > visible.maxY())
    grid->setContentOffset({grid->contentOffset().x, grid->verticalRange().clamp(frame.origin.y)});
  // After scrolling, the grid has to place its header views again before its subviews are
  // searched.
  window().layoutForDrawing();
  for (const auto& view : grid->subviews()) {
    // Cells are reusable views too, so they are ruled out by type. The frame must equal the one in
    // the layout attributes, which tells this section's header from those of other sections with
    // the same texts.
    if (!dynamic_cast<platform::CollectionReusableView*>(view.get()) ||
        dynamic_cast<platform::CollectionViewCell*>(view.get()) || view->isHidden() || view->frame() != frame)
      continue;
    if (const auto point = tapPointForTextIn(window(), *view, name)) return tapAt(*point);
  }
  return platform::Status::failure("nothing named \"" + name + "\" in the header of section " +
                                   std::to_string(section));
}

// The limit is measured on the steady clock, so it is a real minute even when the app runs on
// virtual time. The text may be any part of a described line.
platform::Status AppSession::waitFor(const std::string& text) {
  const auto shown = [&] {
    for (const std::string& line : describeScreen(window()))
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  constexpr auto kLimit = std::chrono::seconds(60);
  const auto limit = std::chrono::steady_clock::now() + kLimit;
  // What other threads post (downloads) arrives in real time; the run loop's own time moves on
  // with it a little at a time.
  while (!shown()) {
    // Tested after the look at the screen, so a text that appears just as the time runs out still
    // counts.
    if (std::chrono::steady_clock::now() >= limit) {
      return platform::Status::failure("the screen did not show \"" + text + "\" within a minute");
    }
    if (!platform::RunLoop::main().runUntil(shown, 0.05, 0.05))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return platform::Status::ok();
}

void AppSession::idle(double seconds) {
  // The duration is held as a double, so fractions of a second such as 0.25 are kept.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // As waitFor: the run loop's time moves on with real time, a little at a time.
  while (std::chrono::steady_clock::now() < until) {
    // The condition is never true, so nothing on the screen can end the wait early; the short
    // sleep keeps the loop from spinning.
    if (!platform::RunLoop::main().runUntil([] { return false; }, 0.05, 0.05))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

platform::Status AppSession::tapItem(const std::string& where) {
  const std::size_t dot = where.find('.');
  // -1 marks a number that was not read. "3.x" leaves item at -1 and "3" leaves both there, so the
  // range test below refuses them with the same message as an item that does not exist.
  int section = -1, item = -1;
  try {
    if (dot != std::string::npos) {
      section = std::stoi(where.substr(0, dot));
      item = std::stoi(where.substr(dot + 1));
    }
  } catch (...) {
  }
  auto front = frontController(window());
  auto* grid = front ? findView<platform::CollectionView>(*front->view()) : nullptr;
  if (!grid || section < 0 || item < 0 || section >= grid->numberOfSections() ||
      item >= grid->numberOfItemsInSection(section)) {
    return platform::Status::failure("no item " + where + " on the screen");
  }
  // Scrolled into view first, as a person would.
  const auto attributes = grid->layoutAttributesForItemAtIndexPath({section, item});
  if (!attributes) return platform::Status::failure("no item " + where + " on the screen");
  const platform::Rect visible = grid->bounds();
  const platform::Rect frame = attributes->frame;
  if (frame.minY() < visible.minY() || frame.maxY() > visible.maxY()) {
    grid->setContentOffset(
        {grid->contentOffset().x, grid->verticalRange().clamp(frame.origin.y - visible.size.height / 3)});
  }
  // The centre is in the grid's content coordinates and is converted only after the scrolling, so
  // the tap lands where the item now is.
  return tapAt(grid->convertPointToView(attributes->center(), nullptr));
}

void AppSession::swipe(bool towardsNextPage) {
  window().layoutForDrawing();
  const platform::Rect bounds = touchedWindow().bounds();
  const platform::Float width = bounds.size.width;
  const platform::Float y = bounds.size.height / 2;
  // Turning to the next page means moving the finger to the left: in a window 320 wide from 256 to
  // 64, and the other way round for the page before.
  const platform::Float from = towardsNextPage ? width * 0.8 : width * 0.2;
  const platform::Float to = towardsNextPage ? width * 0.2 : width * 0.8;
  swipeAcross({from, y}, {to, y});
}

void AppSession::swipeThrough(const std::string& direction, std::optional<Point> through) {
  window().layoutForDrawing();
  const platform::Rect bounds = touchedWindow().bounds();
  const Point middle = through.value_or(Point{bounds.size.width / 2, bounds.size.height / 2});
  if (direction == "down") {
    // 60 points on either side of the point make the 120 points of the whole movement.
    swipeAcross({middle.x, middle.y - 60}, {middle.x, middle.y + 60});
    return;
  }
  // With a window 320 wide the finger travels 96 points on each side of the point. Through the
  // middle at 160 a left swipe goes from 256 to 64, the same path as swipe takes.
  const platform::Float half = bounds.size.width * 0.3f;
  const platform::Float sign = direction == "left" ? 1 : -1;
  swipeAcross({middle.x + sign * half, middle.y}, {middle.x - sign * half, middle.y});
}

void AppSession::swipeAcross(Point from, Point to) {
  window().layoutForDrawing();
  platform::Window& w = touchedWindow();
  w.layoutForDrawing();
  const double t = platform::systemUptime();
  w.sendTouch(t, 1, platform::TouchPhase::Began, from);
  for (int i = 1; i <= 5; ++i) {
    // Time has to pass between the moves: the virtual clock is pushed on directly, while in real
    // time the run loop runs for the same 0.01 seconds.
    if (clock_) {
      clock_->advance(0.01);
    } else {
      settle(0.01);
    }
    w.sendTouch(t + 0.01 * i, 1, platform::TouchPhase::Moved,
                {from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5});
  }
  w.sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, to);
}

platform::Status AppSession::scrollTo(double x, std::optional<double> y) {
  auto front = frontController(window());
  auto* scroll = front ? findView<platform::ScrollView>(*front->view()) : nullptr;
  if (!scroll) {
    return platform::Status::failure("no scrolling content on the screen");
  }
  // Without y the vertical offset stays as it is. A given y is kept within the range, so 900 in a
  // range of 0 to 500 becomes 500; x is passed on as given.
  scroll->setContentOffset({x, y ? scroll->verticalRange().clamp(*y) : scroll->contentOffset().y});
  return platform::Status::ok();
}

platform::Status AppSession::type(const std::string& text) {
  // The cast gives null both when nothing has the focus and when the focused view is no text
  // field, so one message serves for both.
  auto* field = dynamic_cast<platform::TextField*>(window().firstResponder());
  if (!field) {
    return platform::Status::failure("no text field has the focus");
  }
  // The text goes straight into the field's document and not through the keyboard's keys, so this
  // works without the plug-in as well.
  field->document().insertText(text);
  field->setNeedsDisplay();
  return platform::Status::ok();
}

platform::Status AppSession::back() {
  auto front = frontController(window());
  if (!front) return platform::Status::failure("nothing to go back from");
  if (auto* navigation = front->navigationController()) {
    // With a single screen on the stack there is nothing to pop, and the bar's own control is
    // tapped instead.
    if (navigation->viewControllers().size() > 1) {
      navigation->popViewControllerAnimated(true);
      return platform::Status::ok();
    }
    // The screen's own close control: the bar's left button, else (a "Done") its right one.
    platform::Button* control = navigation->navigationBar().leftControl();
    if (!control) control = navigation->navigationBar().rightControl();
    if (control) {
      const platform::Rect b = control->bounds();
      // The control is used through a real touch at its centre, so it acts as it would under a
      // finger.
      return tapAt(control->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
    }
  }
  return platform::Status::failure("nothing to go back from");
}

// May be called more than once; the flag is set before the rest, so a call made during the
// termination returns at once. It also makes runScript stop reading.
void AppSession::finish() {
  if (finished_) return;
  finished_ = true;
  auto& application = platform::Application::sharedApplication();
  // An app that was never launched or has already ended is not terminated again. The run loop is
  // drained afterwards, so work posted by the termination is included.
  if (application.applicationState() != platform::ApplicationState::NotRunning) application.terminate();
  platform::RunLoop::main().drain();
}

}  // namespace orvala::program
