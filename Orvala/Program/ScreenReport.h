#pragma once
// What the app shows, as lines of text a person or a test reads: the screen in front (its
// controller and title), then what is on it from top to bottom: the navigation bar, labels,
// buttons, switches, sliders, text fields, table rows with their footers (a row's switch, slider
// or download progress in brackets), a grid's tiles and section headers, the theme packs' install
// buttons, the page indicator, and the alerts over everything. Only what lies inside the window and is visible counts.
//
// The same walk finds what a scripted tap names: the frontmost visible thing whose text is the
// name (a button's title, a label's text, a table row's title, an alert's button).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/lists/TableViewCell.h"
#include "Platform/ui/views/Window.h"

namespace orvala::program {

// The controller the user sees: the last presented over the root, or the top of a navigation
// controller there.
std::shared_ptr<platform::ViewController> frontController(const platform::Window& window);

// Lines describing the screen.
std::vector<std::string> describeScreen(platform::Window& window);

// The first text a table row shows (its title, as describeScreen reads the row), or "".
std::string rowTitle(platform::TableViewCell& cell);

// Where a tap on the thing named `text` lands (window coordinates), or nothing.
std::optional<platform::Point> tapPointForText(platform::Window& window, const std::string& text);
// The same among `view` and its subviews (laid out already).
std::optional<platform::Point> tapPointForTextIn(platform::Window& window, platform::View& view,
                                                 const std::string& text);

// The visible alert with a button titled `title`, and that button's index.
struct AlertButton {
  std::shared_ptr<platform::AlertView> alert;
  long index = -1;
};
std::optional<AlertButton> alertButtonWithTitle(const std::string& title);

}  // namespace orvala::program
