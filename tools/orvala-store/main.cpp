// orvala-store: a web store on the loopback address serving a folder (language packs, theme
// packs and their indexes) to the app and to tests. Runs until interrupted.
#include <signal.h>

#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "tools/orvala-store/src/StoreCommandLine.h"
#include "tools/orvala-store/src/StoreServer.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto line = orvalastore::parseStoreCommandLine(arguments);
  if (!line) {
    platform::systemLog("orvala-store: " + line.message());
    platform::printLine(orvalastore::storeUsage());
    return 2;
  }
  if (line->help) {
    platform::printLine(orvalastore::storeUsage());
    return 0;
  }
  if (line->version) {
    platform::printLine(std::string("orvala-store ") + ORVALA_VERSION);
    return 0;
  }
  // Wait for the signal in this thread rather than in a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  orvalastore::StoreServer server(line->options);
  for (const auto& [path, fault] : line->faults) server.setFault(path, fault);
  if (auto started = server.start(); !started) {
    platform::systemLog("orvala-store: " + started.message());
    return 1;
  }
  platform::printLine("orvala-store: serving " + line->options.root.string() + " at " + server.baseURL());
  if (line->options.tls)
    platform::printLine("orvala-store: certificate " + server.certificatePath().string() +
                        " (trust it with ORVALA_TRUSTED_CERTIFICATES)");
  int received = 0;
  sigwait(&stopSignals, &received);
  server.stop();
  platform::printLine("orvala-store: stopped");
  return 0;
}
