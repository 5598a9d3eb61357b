/*
 * Turns a session into one shell command line, runs it through popen, and returns the exit status
 * with everything printed. Titles, paths, actions and program words go through shellQuoted first,
 * because popen hands the line to a shell. The picture comparison stands apart and works on files
 * that already exist.
 */
#include "Platform/render/support/DesktopWindowSession.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/ui/drawing/Image.h"

namespace platform::testing {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so the text closes them, adds an
  // escaped quote and reopens: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

DesktopWindowRun runDesktopWindowSession(const DesktopWindowSession& session) {
  std::string command =
      shellQuoted(std::string(ORVALA_SOURCE_DIR) + "/tests/Platform/render/support/desktop-window-session.sh");
  command += " --title " + shellQuoted(session.title);
  if (!session.screenshot.empty()) command += " --screenshot " + shellQuoted(session.screenshot.string());
  for (const auto& action : session.actions) command += " --action " + shellQuoted(action);
  command += " --";
  for (const auto& word : session.program) command += " " + shellQuoted(word);
  command += " 2>&1";
  DesktopWindowRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // A helper ended by a signal has no exit code and gives -1, as does a popen that failed.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

double shareOfPixelsAlike(const std::filesystem::path& a, const std::filesystem::path& b, int tolerance) {
  const auto first = Image::contentsOfFile(a);
  const auto second = Image::contentsOfFile(b);
  // Equal sizes let one index below walk both pixel arrays.
  if (!first || !second || first->pixelWidth() != second->pixelWidth() ||
      first->pixelHeight() != second->pixelHeight()) {
    return 0;
  }
  const auto& p = first->rgbaPixels();
  const auto& q = second->rgbaPixels();
  std::size_t alike = 0;
  for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
    bool same = true;
    for (std::size_t c = 0; c < 3; ++c) same = same && std::abs(int(p[i + c]) - int(q[i + c])) <= tolerance;
    alike += same ? 1 : 0;
  }
  return p.empty() ? 0 : double(alike) / double(p.size() / 4);
}

}  // namespace platform::testing
