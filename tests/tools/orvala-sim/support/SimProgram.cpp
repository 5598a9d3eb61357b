/*
 * The simulator is started through the shell with its three standard streams tied to files under
 * the root folder, and those files are then read back into a SimRun. The SimRun methods work on
 * the captured output alone: the last "text: " line is decoded first, and splitting into lines
 * starts from that decoded text. The root folder must exist before a run, because the stream files
 * are opened in it and nothing here creates it.
 */
#include "tools/orvala-sim/support/SimProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace orvalasim::testing {
namespace fs = std::filesystem;
namespace {

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<std::string> SimRun::linesStartingWith(const std::string& prefix) const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::string SimRun::finalText() const {
  const auto lines = linesStartingWith("text: ");
  if (lines.empty()) return "<no text line>";
  // The report quotes the text and escapes '"', '\\' and control characters.
  const std::string quoted = lines.back().substr(6);
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return "<not quoted: " + quoted + ">";
  std::string text;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    // A backslash right before the closing quote has nothing to escape and is kept as it stands.
    if (quoted[i] != '\\' || i + 2 >= quoted.size()) {
      text += quoted[i];
      continue;
    }
    const char e = quoted[++i];
    if (e == 'n') {
      text += '\n';
    } else if (e == 't') {
      text += '\t';
    } else if (e == 'r') {
      text += '\r';
    } else if (e == 'x' && i + 2 < quoted.size()) {
      // Two hex digits make one byte, so \x1b gives byte 27.
      text += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += e;
    }
  }
  return text;
}

std::vector<std::string> SimRun::finalLines() const {
  const std::string text = finalText();
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  lines.push_back(text.substr(from));
  return lines;
}

fs::path builtEnglishData() {
  const fs::path data = fs::path(ORVALA_BINARY_DIR) / "bundle" / "en";
  return fs::exists(data / "reference.ver") ? data : fs::path();
}

SimRun runSim(const fs::path& root, const std::vector<std::string>& arguments, const std::string& input) {
  const fs::path device = root / "device";
  const fs::path in = root / "stdin.txt";
  const fs::path out = root / "stdout.txt";
  const fs::path err = root / "stderr.txt";
  // The unnamed stream closes at the end of this statement, so the input is on disk before the
  // shell opens the file.
  std::ofstream(in, std::ios::binary) << input;
  std::string command = "ORVALA_ROOT=" + shellQuoted(device.string()) + " ORVALA_PROCESS= " + ORVALA_SIM_PROGRAM;
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  command += " <" + shellQuoted(in.string()) + " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
  const int status = std::system(command.c_str());
  SimRun run;
  // WEXITSTATUS has a meaning only after a normal exit; otherwise the code is -1, as in a SimRun
  // nobody filled.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readAll(out);
  run.err = readAll(err);
  return run;
}

}  // namespace orvalasim::testing
