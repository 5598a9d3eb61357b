#pragma once
// The commands of a scripted run of the app, one a line ("#" starts a comment):
//
//   tap NAME | tap X,Y | tap row S[.R]   a tap on the thing named NAME (a button's title, a
//   | tap row S TITLE | tap item S.I     label, a table row's title, an alert's button; quotes
//                                        allowed), at a window point, on a table row (by
//                                        number, or section S's row whose title is TITLE), or on
//                                        a grid's item (scrolled into view first)
//   tap header S NAME                    a tap on the thing named NAME in the header of a grid's
//                                        section S (scrolled into view first)
//   swipe left | swipe right             a quick horizontal swipe across the middle (left turns
//                                        a paged screen to the next page)
//   swipe left|right|down X,Y            a quick swipe through a window point (down: 120 points
//                                        downwards)
//   swipe row S.R | swipe row S TITLE    a swipe to the left across a table row (its actions)
//   scroll X | scroll X,Y                the front scroll view's horizontal offset set to X, or
//                                        its offset to X,Y (Y kept within its vertical range)
//   type TEXT                            TEXT typed into the focused text field
//   back                                 the navigation bar's back control (or its close one)
//   wait SECONDS                         time passes
//   wait-for TEXT                        the app runs (real time, a minute at most) until a line
//                                        of the screen's description holds TEXT: what comes
//                                        from the network, a row's "[progress 25%]"
//   idle SECONDS                         the app runs in real time for SECONDS (what the network
//                                        brings arrives meanwhile)
//   background | foreground              the user leaves the app / comes back to it
//   add-keyboard | remove-keyboard       the user adds or removes the keyboard in the system's
//   | forget-keyboards                   settings (forget: no list of keyboards at all)
//   install-app SCHEME                   an app that opens SCHEME: links is installed (so the
//                                        social network's links open in its app)
//   share TEXT                           the social-network post with TEXT, as the language
//                                        screen asks for it (composeSocialPost)
//   screenshot FILE                      the screen drawn to a PNG file
//   show                                 the screen described again
//   quit                                 the end (also at the end of the script)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Error.h"

namespace orvala::program {

struct ScriptCommand {
  std::string verb;                // "tap", "swipe", ...
  std::vector<std::string> words;  // the rest, quotes removed
  std::string line;                // as written
};

// The command on `line`; nothing for a blank line or a comment. An unknown verb or a missing
// argument is an error that says so.
platform::Result<std::optional<ScriptCommand>> parseScriptLine(std::string_view line);

// "X,Y" as two numbers.
std::optional<std::pair<double, double>> parsePoint(const std::string& text);

}  // namespace orvala::program
