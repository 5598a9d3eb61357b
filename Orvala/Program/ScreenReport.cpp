/*
 * Turns a window's view tree into lines of text and finds the points where named taps land. The
 * report and the tap lookup both use Walker, which collects an Item for each thing it recognises,
 * so what a script can name agrees with what the report prints. Layout has to be current before a
 * walk, because frames decide what counts as on screen and the order in which a scroll view's
 * contents are read; describeScreen and tapPointForText lay the window out themselves, while
 * tapPointForTextIn leaves that to its caller. Alerts are read from AlertView's own list and
 * reported after the window's items.
 */
#include "Orvala/Program/ScreenReport.h"

#include <cxxabi.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "Orvala/LanguagePacks/LanguageListCells.h"
#include "Orvala/Shell/TutorialViewController.h"
#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPHeaderView.h"
#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Platform/ui/controllers/NavigationBar.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/PageControl.h"
#include "Platform/ui/controls/Slider.h"
#include "Platform/ui/controls/Switch.h"
#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/lists/CollectionView.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/lists/TableView.h"
#include "Platform/ui/lists/TableViewCell.h"

namespace orvala::program {

using platform::Point;
using platform::Rect;
using platform::View;

namespace {

// The demangler allocates its result with malloc, so it is copied and then released with free,
// which accepts null. If demangling fails the raw type name is used. Only the part after the last
// "::" is kept: "orvala::MainViewController" gives "MainViewController".
std::string className(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// to_chars writes the shortest text that reads back as the same value and ignores the locale, so
// 320 prints as "320" and 0.5 as "0.5". It writes no terminator, hence the end pointer.
std::string number(platform::Float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string rectText(Rect r) {
  return "(" + number(r.origin.x) + ", " + number(r.origin.y) + ", " + number(r.size.width) + ", " +
         number(r.size.height) + ")";
}

// One line per newline-separated piece, quoted and joined with " / ".
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // A line break becomes the two characters \n, which keeps every item on one line of the
    // report.
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Looks at this view alone. A hidden ancestor is covered by walk and collectTexts, which stop at
// the first view that is not shown.
bool isShown(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// A thing on screen: its line and where a tap on it lands.
struct Item {
  std::string line;
  std::string text;  // what a tap names it by (empty: not tappable by name)
  Point tapPoint;
};

// Walks depth first, and the first type that matches decides: a recognised view adds its items and
// ends the descent, so a button's own label is not listed again. A new branch for a derived type
// must therefore stand before the branch of its base. Plain containers add nothing themselves.
class Walker {
 public:
  explicit Walker(const platform::Window& window) : bounds_(window.bounds()) {}
  // For collectTexts, which never reads the bounds; with an empty rectangle walk has no real
  // window to test against.
  explicit Walker(Rect bounds) : bounds_(bounds) {}

  std::vector<Item> items;

  void walk(View& view) {
    if (!isShown(view)) return;
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    // A partly visible view counts, one that only touches the edge does not: in a window 320 wide,
    // a view starting at x = 320 is off screen. Containers are still descended when off screen,
    // since a subview may lie outside its parent's frame.
    const bool onScreen = frame.maxX() > bounds_.minX() && frame.minX() < bounds_.maxX() &&
                          frame.maxY() > bounds_.minY() && frame.minY() < bounds_.maxY();
    if (auto* bar = dynamic_cast<platform::NavigationBar*>(&view)) {
      if (!onScreen) return;
      // The empty name means the title cannot be tapped by name; the bar's two controls can.
      items.push_back(Item{"bar " + quoted(bar->titleText()), "", {}});
      if (auto* left = bar->leftControl()) add("button " + quoted(bar->leftText()), bar->leftText(), *left);
      if (auto* right = bar->rightControl()) add("button " + quoted(bar->rightText()), bar->rightText(), *right);
      return;
    }
    // A row is one item, so naming its title taps the middle of the row, not the label.
    if (auto* cell = dynamic_cast<platform::TableViewCell*>(&view)) {
      if (onScreen) describeCell(*cell);
      return;
    }
    if (auto* tile = dynamic_cast<platform::CollectionViewCell*>(&view)) {
      if (onScreen) describeTile(*tile);
      return;
    }
    if (auto* header = dynamic_cast<IAPHeaderView*>(&view)) {
      if (!onScreen) return;
      const auto title = header->title();
      items.push_back(Item{"header " + quoted(title ? title->text() : std::string()), "", center(*header)});
      // The return below ends the descent, so the header's button has to be walked here to get an
      // item of its own.
      if (const auto button = header->buyButton()) walk(*button);
      return;
    }
    if (auto* install = dynamic_cast<BuyButtonView*>(&view)) {
      if (onScreen) describeInstallButton(*install);
      return;
    }
    if (auto* footer = dynamic_cast<platform::TableViewHeaderFooterView*>(&view)) {
      if (onScreen && !footer->textLabel()->text().empty()) {
        items.push_back(Item{"  note " + quoted(footer->textLabel()->text()), "", {}});
      }
      return;
    }
    if (auto* button = dynamic_cast<platform::Button*>(&view)) {
      if (onScreen) {
        const std::string title = button->currentTitle().value_or("");
        // A button without a title gets an empty name and so cannot be found by text.
        add(title.empty() ? "button (picture)" : "button " + quoted(title), title, *button);
      }
      return;
    }
    if (auto* toggle = dynamic_cast<platform::Switch*>(&view)) {
      if (onScreen) add(std::string("switch ") + (toggle->isOn() ? "on" : "off"), "", *toggle);
      return;
    }
    if (auto* slider = dynamic_cast<platform::Slider*>(&view)) {
      if (onScreen) add("slider " + number(slider->value()), "", *slider);
      return;
    }
    if (auto* field = dynamic_cast<platform::TextField*>(&view)) {
      // The field being edited is reported even when it lies outside the window.
      if (onScreen || field->isEditing()) {
        items.push_back(Item{std::string("field ") + quoted(field->text()) + (field->isEditing() ? " (editing)" : ""),
                             "", center(*field)});
      }
      return;
    }
    if (auto* dots = dynamic_cast<platform::PageControl*>(&view)) {
      if (onScreen) {
        // currentPage counts from zero: page 0 of 4 prints as "page 1 of 4".
        items.push_back(
            Item{"page " + std::to_string(dots->currentPage() + 1) + " of " + std::to_string(dots->numberOfPages()), "",
                 center(*dots)});
      }
      return;
    }
    if (auto* label = dynamic_cast<platform::Label*>(&view)) {
      if (onScreen && !label->text().empty()) add("label " + quoted(label->text()), label->text(), *label);
      return;
    }
    if (dynamic_cast<platform::ScrollView*>(&view)) {
      // A table's rows and a grid's tiles are subviews in no particular order: read them top to
      // bottom, left to right.
      std::vector<View*> ordered;
      for (const auto& subview : view.subviews()) ordered.push_back(subview.get());
      // The frames share one superview, so their origins compare directly: (160, 0), (0, 100), (0,
      // 0) are read as (0, 0), (160, 0), (0, 100). The stable sort keeps subviews with equal
      // origins in their drawing order, which the tap lookup relies on.
      std::stable_sort(ordered.begin(), ordered.end(), [](const View* a, const View* b) {
        const Point pa = a->frame().origin, pb = b->frame().origin;
        return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
      });
      for (View* subview : ordered) walk(*subview);
      return;
    }
    for (const auto& subview : view.subviews()) walk(*subview);
  }

  Point center(const View& view) const {
    // The bounds' origin is included because it need not be zero; a scroll view's moves with its
    // offset.
    const Rect b = view.bounds();
    return view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr);
  }
  void add(std::string line, std::string text, const View& view) {
    items.push_back(Item{std::move(line), std::move(text), center(view)});
  }
  // Gathers a row's label texts in subview order, so the first one serves as its title. There is
  // one state per row: a later switch, slider or progress ring replaces an earlier one. Position
  // is not tested, so this also works for a row that is scrolled out of sight.
  void collectTexts(View& view, std::vector<std::string>& texts, std::string& state) {
    if (!isShown(view)) return;
    if (auto* label = dynamic_cast<platform::Label*>(&view)) {
      if (!label->text().empty()) texts.push_back(label->text());
      return;
    }
    if (auto* toggle = dynamic_cast<platform::Switch*>(&view)) {
      state = toggle->isOn() ? "on" : "off";
      return;
    }
    if (auto* slider = dynamic_cast<platform::Slider*>(&view)) {
      state = "slider " + number(slider->value());
      return;
    }
    if (auto* pie = dynamic_cast<orvala::PieChartProgressBar*>(&view)) {
      // Whole percents, rounded down: 25% is shown once a quarter has arrived.
      const double fraction = std::clamp(static_cast<double>(pie->progress()), 0.0, 1.0);
      // The small addition keeps floating-point error from losing a percent: a single-precision
      // 0.29 times 100 is 28.9999992, which floor alone would turn into 28. A value of 0.999 still
      // shows 99%.
      state = "progress " + std::to_string(static_cast<int>(std::floor(fraction * 100 + 1e-4))) + "%";
      return;
    }
    for (const auto& subview : view.subviews()) collectTexts(*subview, texts, state);
  }

 private:
  void describeCell(platform::TableViewCell& cell) {
    std::vector<std::string> texts;
    std::string state;
    collectTexts(cell, texts, state);
    std::string line = "row";
    for (const auto& t : texts) line += " " + quoted(t);
    if (!state.empty()) line += " [" + state + "]";
    // A row without any text gets an empty name and cannot be tapped by name.
    items.push_back(Item{line, texts.empty() ? std::string() : texts.front(), center(cell)});
  }

  // A collection view's item: where it is in the grid, and a theme tile's state.
  void describeTile(platform::CollectionViewCell& cell) {
    std::string line = "tile";
    if (auto* grid = dynamic_cast<platform::CollectionView*>(cell.superview().get())) {
      // Section 1, item 3 prints as "1.3"; a cell the grid has no index path for prints no
      // position.
      if (const auto at = grid->indexPathForCell(&cell))
        line += " " + std::to_string(at->section) + "." + std::to_string(at->item);
    }
    std::vector<std::string> marks;
    if (auto* theme = dynamic_cast<IAPThemeCell*>(&cell)) {
      line += dynamic_cast<IAPBuyableThemeCell*>(theme) ? " catalogue" : " installed";
      if (const auto shown = theme->representedTheme().lock())
        line += " " + quoted(shown->displayName().empty() ? shown->themeName() : shown->displayName());
      // Whose picture the tile shows: its own theme's, or (a fault) one meant for another tile.
      const auto& picture = theme->themeImage();
      const auto shown = theme->representedTheme().lock();
      std::optional<platform::Image> own;
      if (shown) own = shown->thumbnail();
      // A picture at most one pixel wide counts as none.
      if (!picture || picture->pixelWidth() <= 1) {
        marks.push_back("no picture");
      } else if (own && &own->rgbaPixels() == &picture->rgbaPixels()) {
        marks.push_back("picture");
      } else {
        marks.push_back("another theme's picture");
      }
      const auto& indicator = theme->checkmarkView();
      // The checkmark counts only while it is attached to a superview, as a detached view can
      // still be unhidden.
      if (indicator->superview() && isShown(*indicator)) marks.push_back("checkmark");
    }
    if (cell.isSelected()) marks.push_back("selected");
    if (!marks.empty()) {
      line += " [";
      for (std::size_t i = 0; i < marks.size(); ++i) line += (i ? ", " : "") + marks[i];
      line += "]";
    }
    // The empty name keeps tiles out of the lookup by text.
    items.push_back(Item{line, "", center(cell)});
  }

  // A theme pack's install button: its text, or its ring's progress while the pack downloads.
  void describeInstallButton(BuyButtonView& button) {
    // Named by its label's text in every state, so that a script can tap it while the label is
    // faded out (a tap during a download).
    const std::string text = button.buyLabel()->text();
    const BuyButtonState state = button.currentButtonState();
    if (state.kind == BuyButtonState::Kind::Downloading) {
      // Rounded as in collectTexts: a progress of 0.5 gives "install [downloading 50%]".
      const double fraction = std::clamp(static_cast<double>(button.downloadProgressView()->progress()), 0.0, 1.0);
      add("install [downloading " + std::to_string(static_cast<int>(std::floor(fraction * 100 + 1e-4))) + "%]", text,
          button);
      return;
    }
    add("install " + quoted(text), text, button);
  }

  Rect bounds_;
};

// Adds nothing while the tutorial has no scroll view. The picture frames are relative to their
// superview, not to the window.
void describeTutorial(TutorialViewController& tutorial, std::vector<std::string>& lines) {
  const auto& scroll = tutorial.scrollView();
  if (!scroll) return;
  lines.push_back("scroll offset " + number(scroll->contentOffset().x));
  const std::pair<const char*, std::shared_ptr<platform::ImageView>> pictures[] = {
      {"keyboard", tutorial.guideImageKeyboard()},
      {"candidates", tutorial.guideImageCandidates()},
      {"gestures", tutorial.guideImageGestures()},
      {"mini keyboard", tutorial.guideImageMiniKeyboard()}};
  for (const auto& [name, view] : pictures) {
    if (view) lines.push_back(std::string("picture ") + name + " " + rectText(view->frame()));
  }
}

}  // namespace

// Presented controllers are followed first, so a navigation controller presented over the root is
// still opened up to its top screen. One with an empty stack is returned itself, and a window
// without a root gives null.
std::shared_ptr<platform::ViewController> frontController(const platform::Window& window) {
  std::shared_ptr<platform::ViewController> front = window.rootViewController();
  if (!front) return nullptr;
  while (auto presented = front->presentedViewController()) front = presented;
  if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(front)) {
    if (auto top = navigation->topViewController()) return top;
  }
  return front;
}

std::vector<std::string> describeScreen(platform::Window& window) {
  window.layoutForDrawing();
  std::vector<std::string> lines;
  if (auto front = frontController(window)) {
    // typeid on the dereferenced pointer names the controller's actual class, not the base class.
    lines.push_back("screen " + className(typeid(*front)) +
                    (front->title().empty() ? "" : " " + quoted(front->title())));
    if (auto* tutorial = dynamic_cast<TutorialViewController*>(front.get())) describeTutorial(*tutorial, lines);
  }
  Walker walker(window);
  walker.walk(window);
  for (const Item& item : walker.items) lines.push_back("  " + item.line);
  if (window.isKeyboardShown()) lines.push_back("  keyboard up");
  for (const auto& alert : platform::AlertView::visibleAlertViews()) {
    lines.push_back("alert " + quoted(alert->title()));
    if (!alert->message().empty()) lines.push_back("  message " + quoted(alert->message()));
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      lines.push_back("  button " + quoted(alert->buttonTitleAtIndex(i)));
  }
  return lines;
}

// Reads the row through the same collectTexts as describeCell, so a row's title here is the name a
// tap uses.
std::string rowTitle(platform::TableViewCell& cell) {
  Walker walker(platform::Rect{});
  std::vector<std::string> texts;
  std::string state;
  walker.collectTexts(cell, texts, state);
  return texts.empty() ? std::string() : texts.front();
}

std::optional<Point> tapPointForText(platform::Window& window, const std::string& text) {
  window.layoutForDrawing();
  return tapPointForTextIn(window, window, text);
}

std::optional<Point> tapPointForTextIn(platform::Window& window, platform::View& view, const std::string& text) {
  // The bounds stay the window's even when only a part of it is searched, so things off screen do
  // not match.
  Walker walker(window);
  walker.walk(view);
  // Front to back: the last match drawn is the one on top.
  for (auto it = walker.items.rbegin(); it != walker.items.rend(); ++it) {
    // The match is exact. Scroll view contents were sorted by position, so of two equal titles in
    // one list the lower one is found.
    if (!it->text.empty() && it->text == text) return it->tapPoint;
  }
  return std::nullopt;
}

// Tries the last alert in the list first, so when two share a button title the later one is
// chosen. The result shares ownership of the alert.
std::optional<AlertButton> alertButtonWithTitle(const std::string& title) {
  const auto alerts = platform::AlertView::visibleAlertViews();
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
    for (long i = 0; i < (*it)->numberOfButtons(); ++i) {
      if ((*it)->buttonTitleAtIndex(i) == title) return AlertButton{*it, i};
    }
  }
  return std::nullopt;
}

}  // namespace orvala::program
