// A second process for the user-defaults tests: it opens a suite under the platform root given
// in ORVALA_ROOT and reads or writes it, as the other of the app and the keyboard would.
//   defaults_helper set <suite> <key> string|bool|int|double <value>
//   defaults_helper print <suite> <key>          prints the string reading, or "(none)"
//   defaults_helper increment <suite> <key> <n>  n read-modify-write increments under the lock
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/foundation/UserDefaults.h"

using namespace platform;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s set|print|increment <suite> <key> ...\n", argv[0]);
    return 2;
  }
  const std::string command = argv[1], key = argv[3];
  auto defaults = UserDefaults::suite(argv[2]);
  if (!defaults) {
    std::fprintf(stderr, "no such suite\n");
    return 3;
  }
  if (command == "set" && argc == 6) {
    const std::string type = argv[4], text = argv[5];
    PlistValue value = type == "bool"     ? PlistValue(text == "true")
                       : type == "int"    ? PlistValue(std::int64_t(std::strtoll(text.c_str(), nullptr, 10)))
                       : type == "double" ? PlistValue(std::strtod(text.c_str(), nullptr))
                                          : PlistValue(text);
    Status status = defaults->setObject(key, value);
    if (!status) std::fprintf(stderr, "%s\n", status.message().c_str());
    return status ? 0 : 1;
  }
  if (command == "print") {
    auto text = defaults->stringForKey(key);
    std::printf("%s\n", text ? text->c_str() : "(none)");
    return 0;
  }
  if (command == "increment" && argc == 5) {
    int times = std::atoi(argv[4]);
    for (int i = 0; i < times; ++i) {
      Status status = defaults->update([&](PlistDictionary& all) {
        const PlistValue* current = all.find(key);
        all.set(key, (current ? current->toInteger() : 0) + 1);
      });
      if (!status) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 1;
      }
    }
    return 0;
  }
  std::fprintf(stderr, "bad command\n");
  return 2;
}
