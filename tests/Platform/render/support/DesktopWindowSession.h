#pragma once
// Tests of the programs' desktop windows (platform::DesktopWindow): run a program's window under
// a virtual display with mouse and keyboard actions (desktop-window-session.sh beside this file
// says which), and compare the pictures it wrote with those of a headless run.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

struct DesktopWindowSession {
  std::vector<std::string> program;  // the program and its arguments (`env NAME=VALUE ...` first for a variable)
  std::vector<std::string> actions;  // "click:X,Y", "drag:X1,Y1,X2,Y2", "key:Return", "type:hello", "wait:2"...
  std::filesystem::path screenshot;  // the PNG the program writes on closing (also in `program`)
  std::string title = "Orvala";      // the window's title
};

struct DesktopWindowRun {
  int status = -1;     // the helper's exit status: 0 when all went well
  std::string output;  // what the program and the helper printed (both streams)
};

// Runs the session to its end (the window closed with Escape).
DesktopWindowRun runDesktopWindowSession(const DesktopWindowSession& session);

// The share (0 to 1) of the pixels of two PNG files whose red, green and blue each differ by at
// most `tolerance` (of 255); 0 when either cannot be read or their sizes differ.
double shareOfPixelsAlike(const std::filesystem::path& a, const std::filesystem::path& b, int tolerance = 8);

// `text` quoted for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace platform::testing
