// The keyboard plug-in's entry: the host calls it once after loading the library, and it hands
// control straight to the platform's extension main. The principal class is registered while
// the library loads.
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"
#include "Platform/keyboardhost/ExtensionMain.h"

using orvala::OrvalaViewController;
ORVALA_REGISTER_PRINCIPAL_CLASS(OrvalaViewController);

extern "C" __attribute__((visibility("default"))) int OrvalaExtensionEntry(int argc, char** argv) {
  return platform::extensionMain(argc, argv);
}
