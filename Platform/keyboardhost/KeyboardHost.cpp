#include "Platform/keyboardhost/KeyboardHost.h"

#include <dlfcn.h>

#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/keyboardhost/ExtensionMain.h"
#include "Platform/ui/TextField.h"

namespace platform {

namespace {

using EntryFunction = int (*)(int, char**);

std::string loaderError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

}  // namespace

// ---- The keyboard's view of the host ----

InputViewController::InputViewController() = default;
InputViewController::~InputViewController() = default;

void InputViewController::advanceToNextInputMode() {
  if (host_) host_->advanceToNextInputMode();
}

void InputViewController::requestSupplementaryLexiconWithCompletion(std::function<void(const Lexicon&)> completion) {
  if (!completion) return;
  if (!host_) {
    RunLoop::main().async([completion = std::move(completion)] { completion(Lexicon{}); });
    return;
  }
  host_->requestSupplementaryLexicon(std::move(completion));
}

bool InputViewController::hasFullAccess() const { return sharedContainersWritable(); }

// ---- The host ----

KeyboardHost::KeyboardHost(Rect screenBounds) : window_(std::make_shared<Window>(screenBounds)) {}

KeyboardHost::~KeyboardHost() { unloadPlugin(); }

Status KeyboardHost::loadPlugin(const std::filesystem::path& library, const std::string& principalClass) {
  unloadPlugin();
  dlerror();
  // RTLD_NODELETE: objects the keyboard made (a controller someone still points at, the control
  // blocks of its shared pointers) run the library's code when they go, so its code stays mapped
  // after an unload, as a phone never unmaps an extension's code under a live object.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return Status::failure("cannot load the keyboard plug-in " + library.string() + ": " + loaderError());
  auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, ORVALA_EXTENSION_ENTRY_NAME));
  if (!entry) {
    const std::string why = loaderError();
    dlclose(handle);
    return Status::failure("the keyboard plug-in " + library.string() + " has no entry " + ORVALA_EXTENSION_ENTRY_NAME +
                           ": " + why);
  }
  setPrincipalClassName(principalClass);
  char name[] = "OrvalaKeyboard";
  char* argv[] = {name, nullptr};
  if (entry(1, argv) != 0) {
    dlclose(handle);
    return Status::failure("the keyboard plug-in " + library.string() + " does not provide its principal class \"" +
                           principalClass + "\"");
  }
  handle_ = handle;
  library_ = library;
  principalClass_ = principalClass;
  return Status::ok();
}

void KeyboardHost::unloadPlugin() {
  hideKeyboard();
  if (!handle_) return;
  // The library's code stays mapped (RTLD_NODELETE), so its registered classes stay valid and a
  // later load of it, which runs no initialiser again, finds them.
  dlclose(handle_);
  handle_ = nullptr;
}

Status KeyboardHost::showKeyboard(std::shared_ptr<HostTextField> field) {
  if (!handle_) return Status::failure("no keyboard plug-in is loaded");
  if (controller_) hideKeyboard();
  auto controller = makePrincipalViewController(principalClass_);
  if (!controller) return Status::failure("the keyboard plug-in made no principal controller");
  controller_ = controller;
  controller_->host_ = this;
  field_ = std::move(field);
  if (field_) {
    controller_->textDocumentProxy_ = field_;
    field_->setInputDelegate(controller_);
  }
  const auto& input = controller_->inputView();
  input->setTranslatesAutoresizingMaskIntoConstraints(false);
  window_->addSubview(input);
  window_->setKeyboardView(input);
  standardHeight_ = LayoutConstraint::constraintWithItem(input, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                                         LayoutAttribute::NotAnAttribute, 1, kStandardKeyboardHeight);
  standardHeight_->setPriority(500);
  LayoutConstraint::activateConstraints(
      {standardHeight_,
       LayoutConstraint::constraintWithItem(input, LayoutAttribute::Left, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Left, 1, 0),
       LayoutConstraint::constraintWithItem(input, LayoutAttribute::Right, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Right, 1, 0),
       LayoutConstraint::constraintWithItem(input, LayoutAttribute::Bottom, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Bottom, 1, 0)});
  window_->layoutIfNeeded();
  return Status::ok();
}

void KeyboardHost::hideKeyboard() {
  if (!controller_) return;
  auto controller = std::move(controller_);
  controller_.reset();
  window_->setKeyboardView(nullptr);
  if (controller->isViewLoaded()) {
    const auto& input = controller->view();
    // The constraints that tie the view to the window go with it.
    for (const auto& constraint : std::vector(window_->constraints())) {
      if (constraint->firstItem().view() == input || constraint->secondItem().view() == input)
        window_->removeConstraint(constraint.get());
    }
    input->removeFromSuperview();
  }
  controller->host_ = nullptr;
  if (field_) field_->setInputDelegate({});
  standardHeight_.reset();
}

void KeyboardHost::focusField(std::shared_ptr<HostTextField> field) {
  field_ = std::move(field);
  if (!controller_) return;
  controller_->textWillChange(field_.get());
  controller_->textDocumentProxy_ = field_;
  if (field_) field_->setInputDelegate(controller_);
  controller_->textDidChange(field_.get());
}

void KeyboardHost::followFirstResponder() {
  window_->setFirstResponderObserver([this](Responder* responder) { firstResponderChanged(responder); });
}

void KeyboardHost::firstResponderChanged(Responder* responder) {
  auto* field = dynamic_cast<TextField*>(responder);
  if (!field) {
    hideKeyboard();
    return;
  }
  if (isKeyboardShown()) {
    focusField(field->sharedDocument());
    return;
  }
  if (const Status shown = showKeyboard(field->sharedDocument()); !shown) {
    systemLog("the keyboard cannot be shown: " + shown.message());
  }
}

void KeyboardHost::setFullAccess(bool granted) { setSharedContainersWritable(granted); }
bool KeyboardHost::fullAccess() const { return sharedContainersWritable(); }

void KeyboardHost::advanceToNextInputMode() { ++nextInputModeRequests_; }

void KeyboardHost::requestSupplementaryLexicon(std::function<void(const Lexicon&)> completion) {
  RunLoop::main().async([completion = std::move(completion), lexicon = lexicon_] { completion(lexicon); });
}

}  // namespace platform
