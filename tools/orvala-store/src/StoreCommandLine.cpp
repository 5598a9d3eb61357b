/*
 * Turns the arguments into a StoreCommandLine in one pass from left to right, failing at the first
 * one it cannot use. Fault texts go through parseFault, while the host and folder are only stored,
 * since StoreServer::start() checks them. A repeated option replaces its earlier value, but faults
 * add up in order.
 */
#include "tools/orvala-store/src/StoreCommandLine.h"

#include <charconv>

namespace orvalastore {

std::string storeUsage() {
  return "usage: orvala-store [--root] FOLDER [--port N] [--host 127.0.0.1|::1] [--tls] [--cert-dir FOLDER]\n"
         "                    [--help] [--version]\n"
         "                    [--fault PATH=status:CODE|nolength|stall|drop|slow:BYTES_PER_SECOND|\n"
         "                           pause:FRACTION,...[/SECONDS]|redirect:URL]...\n"
         "Serves FOLDER on the loopback address, at port " +
         std::to_string(kDefaultPort) +
         " (the app's default store) unless --port says otherwise (0: a free one);\n"
         "PATH is a request path or * for all.\n";
}

platform::Result<StoreCommandLine> parseStoreCommandLine(const std::vector<std::string>& arguments) {
  using Parsed = platform::Result<StoreCommandLine>;
  StoreCommandLine line;
  // Replaces the options' own default of 0, so a free port is picked only when 0 is asked for.
  line.options.port = kDefaultPort;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves i on to the value, so the loop does not read it again as an option.
    auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--tls") {
      line.options.tls = true;
    } else if (argument == "--root" || argument == "--host" || argument == "--cert-dir" || argument == "--port" ||
               argument == "--fault") {
      const std::string* given = value();
      if (!given) return Parsed::failure(argument + " needs a value");
      if (argument == "--root") {
        line.options.root = *given;
      } else if (argument == "--host") {
        line.options.host = *given;
      } else if (argument == "--cert-dir") {
        line.options.certificateDirectory = *given;
      } else if (argument == "--port") {
        int port = -1;
        auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), port);
        // from_chars stops at the first character that is no digit: "80x" gives 80 with end at the
        // "x", and the end check refuses it.
        if (error != std::errc() || end != given->data() + given->size() || port < 0 || port > 65535)
          return Parsed::failure("not a port: " + *given);
        line.options.port = port;
      } else {
        auto equals = given->find('=');
        std::optional<Fault> fault;
        if (equals != std::string::npos && equals > 0) fault = parseFault(given->substr(equals + 1));
        if (!fault) return Parsed::failure("not a fault: " + *given);
        line.faults.emplace_back(given->substr(0, equals), *fault);
      }
    } else if (!argument.starts_with("-") && line.options.root.empty()) {
      line.options.root = argument;
    } else {
      return Parsed::failure("unknown argument: " + argument);
    }
  }
  // Help and version need no folder.
  if (!line.help && !line.version && line.options.root.empty()) return Parsed::failure("--root is needed");
  return line;
}

}  // namespace orvalastore
