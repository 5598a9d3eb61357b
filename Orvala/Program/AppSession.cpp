#include "Orvala/Program/AppSession.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "Orvala/Program/AppDevice.h"
#include "Orvala/Program/ScreenReport.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Orvala/Shell/ShareLinks.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/render/Render.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/CollectionView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace orvala::program {

using platform::Point;
using platform::printLine;

namespace {

// Seconds a step is given to finish (a presentation takes 0.3, a page settles within 0.5).
constexpr double kSettleSeconds = 1.0;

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

}  // namespace

bool AppSession::start(const SessionOptions& options) {
  options_ = options;
  if (options.virtualTime) {
    clock_ = std::make_shared<platform::VirtualClock>();
    platform::RunLoop::main().reset();
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
  }
  if (options.deviceModel) platform::Device::setHardwareModelIdentifier(*options.deviceModel);
  if (const platform::Status device = prepareAppDevice(options.pictures); !device) {
    std::fprintf(stderr, "orvala: %s\n", device.message().c_str());
    return false;
  }
  // The app reads the keyboard definitions of its bundle too (the language screens).
  const platform::Status resources = addKeyboardResources(options.keyboardResources, options.keyboardData);
  if (!resources) std::fprintf(stderr, "orvala: %s\n", resources.message().c_str());
  if (!options.keyboardPlugin.empty()) {
    if (!resources) {
      printLine("keyboard: not available, text fields show no keyboard (" + resources.message() + ")");
    } else {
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
  delegate_ = std::make_shared<AppDelegate>([this](platform::Rect bounds) {
    return keyboard_ ? keyboard_->makeWindow(bounds) : std::make_shared<platform::Window>(bounds);
  });
  platform::Application::sharedApplication().launch(delegate_);
  settle(kSettleSeconds);
  printLine("> launch");
  report();
  return true;
}

void AppSession::settle(double seconds) { platform::RunLoop::main().runFor(seconds); }

bool AppSession::runScript(std::istream& script) {
  std::string line;
  int number = 0;
  while (!finished_ && std::getline(script, line)) {
    ++number;
    std::string error;
    const auto command = parseScriptLine(line, error);
    if (!command) {
      if (error.empty()) continue;
      std::fprintf(stderr, "orvala: line %d: %s\n", number, error.c_str());
      return false;
    }
    if (!run(*command)) {
      std::fprintf(stderr, "orvala: line %d: could not %s\n", number, command->line.c_str());
      return false;
    }
  }
  return true;
}

bool AppSession::run(const ScriptCommand& command) {
  const std::string& verb = command.verb;
  const std::string arg = command.words.empty() ? "" : command.words[0];
  auto& application = platform::Application::sharedApplication();
  if (verb != "screenshot") printLine("> " + command.line);
  bool done = true;
  if (verb == "tap") {
    if (arg == "row") {
      done = tapRow(command.words[1]);
    } else if (arg == "item") {
      done = tapItem(command.words[1]);
    } else if (const auto point = parsePoint(arg)) {
      done = tapAt({point->first, point->second});
    } else {
      done = tapNamed(arg);
    }
  } else if (verb == "swipe") {
    swipe(arg == "left");
  } else if (verb == "scroll") {
    done = scrollTo(std::stod(arg));
  } else if (verb == "type") {
    done = type(arg);
  } else if (verb == "back") {
    done = back();
  } else if (verb == "wait") {
    settle(std::stod(arg));
  } else if (verb == "wait-for") {
    done = waitFor(arg);
  } else if (verb == "background") {
    application.enterBackground();
  } else if (verb == "foreground") {
    application.enterForeground();
  } else if (verb == "add-keyboard") {
    done = static_cast<bool>(platform::addSystemKeyboard(keyboardExtensionBundleIdentifier));
  } else if (verb == "remove-keyboard") {
    done = static_cast<bool>(platform::removeSystemKeyboard(keyboardExtensionBundleIdentifier));
  } else if (verb == "forget-keyboards") {
    done = static_cast<bool>(platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey));
  } else if (verb == "install-app") {
    application.setCanOpenURLScheme(arg, true);
  } else if (verb == "share") {
    composeSocialPost(arg);
  } else if (verb == "screenshot") {
    done = drawScreen(arg);
    if (done) printLine("screenshot " + arg);
  } else if (verb == "quit") {
    finish();
    return true;
  }
  if (!done) return false;
  if (verb != "wait" && verb != "screenshot") settle(kSettleSeconds);
  if (verb != "screenshot") report();
  return true;
}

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
    std::snprintf(name, sizeof name, "frame-%03d.png", frame_++);
    std::filesystem::create_directories(options_.framesFolder);
    drawScreen(options_.framesFolder / name);
  }
}

void AppSession::reportOpenedURLs() {
  const auto& opened = platform::Application::sharedApplication().openedURLs();
  for (; urlsReported_ < opened.size(); ++urlsReported_) {
    const auto& url = opened[urlsReported_];
    printLine((url.opened ? "opened URL " : "could not open URL ") + url.url);
  }
}

bool AppSession::drawScreen(const std::filesystem::path& file) {
  platform::Window& w = window();
  w.layoutForDrawing();
  platform::Canvas canvas(w.bounds().size, 2);
  canvas.clear(platform::Color::fromRGBA(0, 0, 0, 1));
  canvas.paint(w);
  for (const auto& alert : platform::AlertView::visibleAlertViews()) {
    if (alert->window()) canvas.paint(*alert->window());
  }
  return canvas.writePNG(file);
}

platform::Window& AppSession::touchedWindow() {
  const auto alerts = platform::AlertView::visibleAlertViews();
  if (!alerts.empty() && alerts.back()->window()) return *alerts.back()->window();
  return window();
}

bool AppSession::tapAt(Point point) {
  window().layoutForDrawing();
  platform::Window& w = touchedWindow();
  w.layoutForDrawing();
  const double t = platform::systemUptime();
  w.sendTouch(t, 1, platform::TouchPhase::Began, point);
  if (clock_) clock_->advance(0.05);
  w.sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, point);
  return true;
}

bool AppSession::tapNamed(const std::string& name) {
  if (const auto button = alertButtonWithTitle(name)) {
    button->alert->clickButtonAtIndex(button->index);
    return true;
  }
  const auto point = tapPointForText(window(), name);
  if (!point) {
    printLine("nothing named \"" + name + "\" on the screen");
    return false;
  }
  return tapAt(*point);
}

bool AppSession::tapRow(const std::string& where) {
  const std::size_t dot = where.find('.');
  int section = 0, row = 0;
  try {
    section = std::stoi(where.substr(0, dot));
    if (dot != std::string::npos) row = std::stoi(where.substr(dot + 1));
  } catch (...) {
    printLine("tap row takes a section, or section.row");
    return false;
  }
  auto front = frontController(window());
  auto* table = front ? findView<platform::TableView>(*front->view()) : nullptr;
  if (!table || section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section) || section < 0 ||
      row < 0) {
    printLine("no row " + where + " on the screen");
    return false;
  }
  // Scrolled into view first, as a person would.
  const platform::Rect rect = table->rectForRowAtIndexPath({section, row});
  const auto range = table->verticalRange();
  const platform::Rect visible = table->bounds();
  if (rect.minY() < visible.minY() || rect.maxY() > visible.maxY()) {
    table->setContentOffset({0, range.clamp(rect.origin.y - visible.size.height / 3)});
  }
  const platform::Rect shown = table->rectForRowAtIndexPath({section, row});
  return tapAt(table->convertPointToView(
      {shown.origin.x + shown.size.width * 0.8, shown.origin.y + shown.size.height / 2}, nullptr));
}

bool AppSession::tapItem(const std::string& where) {
  const std::size_t dot = where.find('.');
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
    printLine("no item " + where + " on the screen");
    return false;
  }
  // Scrolled into view first, as a person would.
  const auto attributes = grid->layoutAttributesForItemAtIndexPath({section, item});
  if (!attributes) return false;
  const platform::Rect visible = grid->bounds();
  const platform::Rect frame = attributes->frame;
  if (frame.minY() < visible.minY() || frame.maxY() > visible.maxY()) {
    grid->setContentOffset(
        {grid->contentOffset().x, grid->verticalRange().clamp(frame.origin.y - visible.size.height / 3)});
  }
  return tapAt(grid->convertPointToView(attributes->center(), nullptr));
}

bool AppSession::waitFor(const std::string& text) {
  const auto shows = [&] {
    for (const std::string& line : describeScreen(window())) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  // Virtual time moves in small steps, each waiting up to as long for other threads' work, so
  // that a running timer cannot rush the clock past what the network delivers.
  constexpr double kLongestWait = 30, kStep = 0.05;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestWait);
  while (std::chrono::steady_clock::now() < until) {
    if (platform::RunLoop::main().runUntil(shows, kStep, kStep)) return true;
  }
  printLine("the screen never showed \"" + text + "\"");
  return false;
}

void AppSession::swipe(bool towardsNextPage) {
  window().layoutForDrawing();
  platform::Window& w = touchedWindow();
  w.layoutForDrawing();
  const platform::Float width = w.bounds().size.width;
  const platform::Float y = w.bounds().size.height / 2;
  const platform::Float from = towardsNextPage ? width * 0.8 : width * 0.2;
  const platform::Float to = towardsNextPage ? width * 0.2 : width * 0.8;
  const double t = platform::systemUptime();
  w.sendTouch(t, 1, platform::TouchPhase::Began, {from, y});
  for (int i = 1; i <= 5; ++i) {
    if (clock_) {
      clock_->advance(0.01);
    } else {
      settle(0.01);
    }
    w.sendTouch(t + 0.01 * i, 1, platform::TouchPhase::Moved, {from + (to - from) * i / 5, y});
  }
  w.sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, {to, y});
}

bool AppSession::scrollTo(double offset) {
  auto front = frontController(window());
  auto* scroll = front ? findView<platform::ScrollView>(*front->view()) : nullptr;
  if (!scroll) {
    printLine("no scrolling content on the screen");
    return false;
  }
  scroll->setContentOffset({offset, scroll->contentOffset().y});
  return true;
}

bool AppSession::type(const std::string& text) {
  auto* field = dynamic_cast<platform::TextField*>(window().firstResponder());
  if (!field) {
    printLine("no text field has the focus");
    return false;
  }
  field->document().insertText(text);
  field->setNeedsDisplay();
  return true;
}

bool AppSession::back() {
  auto front = frontController(window());
  if (!front) return false;
  if (auto* navigation = front->navigationController()) {
    if (navigation->viewControllers().size() > 1) {
      navigation->popViewControllerAnimated(true);
      return true;
    }
    // The screen's own close control: the bar's left button, else (a "Done") its right one.
    platform::Button* control = navigation->navigationBar().leftControl();
    if (!control) control = navigation->navigationBar().rightControl();
    if (control) {
      const platform::Rect b = control->bounds();
      return tapAt(control->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
    }
  }
  printLine("nothing to go back from");
  return false;
}

void AppSession::finish() {
  if (finished_) return;
  finished_ = true;
  auto& application = platform::Application::sharedApplication();
  if (application.applicationState() != platform::ApplicationState::NotRunning) application.terminate();
  platform::RunLoop::main().drain();
}

}  // namespace orvala::program
