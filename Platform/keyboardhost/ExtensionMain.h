#pragma once
// The platform side of a keyboard plug-in's entry. A plug-in is a shared library with one C entry,
// `OrvalaExtensionEntry(argc, argv)`, which hands control straight to `extensionMain`, as an app
// extension's entry does on the phone. Its principal class is registered by name while the library
// loads (ORVALA_REGISTER_PRINCIPAL_CLASS); the bundle's Info.plist names it
// ("NSExtension" > "NSExtensionPrincipalClass"), and the host asks `makePrincipalViewController`
// for a new one each time the keyboard is shown.
//
// Here the host owns the main run loop, so `extensionMain` sets the plug-in up and returns 0; it
// returns 1 (and logs) when the principal class it is told to use is not registered.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class InputViewController;

using PrincipalClassFactory = std::function<std::shared_ptr<InputViewController>()>;

// Registers a principal class under `name` (a later registration of the name replaces it).
bool registerPrincipalClass(const std::string& name, PrincipalClassFactory factory);
// A new controller of the class registered under `name`, or null when none is.
std::shared_ptr<InputViewController> makePrincipalViewController(const std::string& name);

// The principal class the next extensionMain uses (the host sets it from the bundle's Info.plist).
void setPrincipalClassName(std::string name);
const std::string& principalClassName();

int extensionMain(int argc, char** argv);

}  // namespace platform

// Registers `Class` (a subclass of platform::InputViewController made with no arguments) as a
// principal class under its own name when the library that holds this line is loaded.
#define ORVALA_REGISTER_PRINCIPAL_CLASS(Class)                                                         \
  [[maybe_unused]] static const bool orvala_registered_##Class = ::platform::registerPrincipalClass( \
      #Class, [] { return std::static_pointer_cast<::platform::InputViewController>(std::make_shared<Class>()); })

// The name of the entry a host looks up in the plug-in.
#define ORVALA_EXTENSION_ENTRY_NAME "OrvalaExtensionEntry"
