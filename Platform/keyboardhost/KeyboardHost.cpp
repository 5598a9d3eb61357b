#include "Platform/keyboardhost/KeyboardHost.h"

#include <dlfcn.h>

#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/keyboardhost/ExtensionMain.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"

namespace platform {

namespace {

using EntryFunction = int (*)(int, char**);

// `dlerror` clears the error as it returns it, so this gives the text once per failure; a null
// answer becomes a fixed phrase, as a string can't be built from null.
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

// The answer comes through the main loop on both paths, so the completion does not run before this
// call returns. Without a host it gets an empty lexicon.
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

// Unloading here takes the keyboard or the panel out of the window while the members it needs
// still exist.
KeyboardHost::~KeyboardHost() { unloadPlugin(); }

Status KeyboardHost::loadPlugin(const std::filesystem::path& library, const std::string& principalClass) {
  unloadPlugin();
  // Drops an error left by earlier loader calls, so that a message below belongs to this load.
  dlerror();
  // RTLD_NODELETE: objects the keyboard made (a controller someone still points at, the control
  // blocks of its shared pointers) run the library's code when they go, so its code stays mapped
  // after an unload, as a phone never unmaps an extension's code under a live object.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return Status::failure("cannot load the keyboard plug-in " + library.string() + ": " + loaderError());
  auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, ORVALA_EXTENSION_ENTRY_NAME));
  if (!entry) {
    // Read before `dlclose`, which is a loader call too and may replace the pending error.
    const std::string why = loaderError();
    dlclose(handle);
    return Status::failure("the keyboard plug-in " + library.string() + " has no entry " + ORVALA_EXTENSION_ENTRY_NAME +
                           ": " + why);
  }
  // Set before the entry runs, because the entry's result is what tells whether that class is
  // provided.
  setPrincipalClassName(principalClass);
  char name[] = "OrvalaKeyboard";
  char* argv[] = {name, nullptr};
  if (entry(1, argv) != 0) {
    dlclose(handle);
    return Status::failure("the keyboard plug-in " + library.string() + " does not provide its principal class \"" +
                           principalClass + "\"");
  }
  // Stored only once each step has succeeded. The previous plug-in is already gone by then, so a
  // failed load leaves `handle_` null and `isLoaded()` false.
  handle_ = handle;
  library_ = library;
  principalClass_ = principalClass;
  return Status::ok();
}

void KeyboardHost::unloadPlugin() {
  hideKeyboard();
  removeSystemKeyboard();
  if (!handle_) return;
  // The library's code stays mapped (RTLD_NODELETE), so its registered classes stay valid and a
  // later load of it, which runs no initialiser again, finds them.
  dlclose(handle_);
  handle_ = nullptr;
}

Status KeyboardHost::showKeyboard(std::shared_ptr<HostTextField> field) {
  if (!handle_) return Status::failure("no keyboard plug-in is loaded");
  if (controller_) hideKeyboard();
  // Done before the controller is made, so its constructor already finds the switch as the user's
  // grant has it.
  if (!keyboardIdentifier_.empty()) setFullAccess(systemKeyboardHasFullAccess(keyboardIdentifier_));
  auto controller = makePrincipalViewController(principalClass_);
  if (!controller) return Status::failure("the keyboard plug-in made no principal controller");
  controller_ = controller;
  // The host and the proxy are set before the first `inputView()` call, so code that builds the
  // view can already use both.
  controller_->host_ = this;
  field_ = std::move(field);
  if (field_) {
    controller_->textDocumentProxy_ = field_;
    field_->setInputDelegate(controller_);
  }
  standardHeight_ = pinUnderTheApp(controller_->inputView());
  window_->setKeyboardView(controller_->inputView());
  // Lowered before the layout pass, so a keyboard height of 260 at priority 999 wins over the
  // host's 216 at 500; without one, 216 holds.
  standardHeight_->setPriority(500);
  window_->layoutIfNeeded();
  return Status::ok();
}

// The view joins the window before the constraints are activated, since those that relate the two
// need them in one hierarchy. Autoresizing translation is off so that no generated constraints
// compete with these.
std::shared_ptr<LayoutConstraint> KeyboardHost::pinUnderTheApp(const std::shared_ptr<View>& view) {
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  window_->addSubview(view);
  auto height = LayoutConstraint::constraintWithItem(view, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                                     LayoutAttribute::NotAnAttribute, 1, kStandardKeyboardHeight);
  LayoutConstraint::activateConstraints(
      {height,
       LayoutConstraint::constraintWithItem(view, LayoutAttribute::Left, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Left, 1, 0),
       LayoutConstraint::constraintWithItem(view, LayoutAttribute::Right, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Right, 1, 0),
       LayoutConstraint::constraintWithItem(view, LayoutAttribute::Bottom, LayoutRelation::Equal, window_,
                                            LayoutAttribute::Bottom, 1, 0)});
  return height;
}

// Loops over a copy of the constraint list, because removing a constraint while walking the
// window's own list would upset the loop.
void KeyboardHost::removeFromWindow(const std::shared_ptr<View>& view) {
  // The constraints that tie the view to the window go with it.
  for (const auto& constraint : std::vector(window_->constraints())) {
    if (constraint->firstItem().view() == view || constraint->secondItem().view() == view)
      window_->removeConstraint(constraint.get());
  }
  view->removeFromSuperview();
}

void KeyboardHost::hideKeyboard() {
  if (!controller_) return;
  // The local keeps the controller alive to the end of this function, while `isKeyboardShown()` is
  // already false for code called during the teardown.
  auto controller = std::move(controller_);
  controller_.reset();
  window_->setKeyboardView(nullptr);
  // Asking for `view()` unchecked could create a view just to remove it.
  if (controller->isViewLoaded()) removeFromWindow(controller->view());
  controller->host_ = nullptr;
  if (field_) field_->setInputDelegate({});
  standardHeight_.reset();
}

// With no controller this only remembers the field. Otherwise `textWillChange` goes out while the
// proxy still reads the old field and `textDidChange` once it reads the new one; both carry the
// new field, which may be null.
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
  // Null both when nothing has the focus and when the responder is not a text field; either way
  // the keyboard and the panel go.
  auto* field = dynamic_cast<TextField*>(responder);
  if (!field) {
    hideKeyboard();
    removeSystemKeyboard();
    return;
  }
  if (isShowingSystemKeyboard()) {
    // The system's keyboard stays; the field is the one Orvala comes back for.
    field_ = field->sharedDocument();
    // The one tap recognizer moves from the old field to the new, so a tap on the field now
    // focused is what brings the keyboard back.
    if (fieldTap_ && fieldTap_->view()) fieldTap_->view()->removeGestureRecognizer(fieldTap_.get());
    focusedFieldView_ = field->weak_from_this();
    if (fieldTap_) field->addGestureRecognizer(fieldTap_);
    return;
  }
  focusedFieldView_ = field->weak_from_this();
  if (isKeyboardShown()) {
    focusField(field->sharedDocument());
    return;
  }
  if (const Status shown = showKeyboard(field->sharedDocument()); !shown) {
    systemLog("the keyboard cannot be shown: " + shown.message());
  }
}

// The switch lives outside the host, in the same setting that `InputViewController::hasFullAccess`
// reads.
void KeyboardHost::setFullAccess(bool granted) { setSharedContainersWritable(granted); }
bool KeyboardHost::fullAccess() const { return sharedContainersWritable(); }

void KeyboardHost::advanceToNextInputMode() {
  // Counts requests, not switches: two made before the loop turns give 2, yet the second finds no
  // controller and switches nothing.
  ++nextInputModeRequests_;
  // Asked from inside one of the keyboard's actions: its controller goes once that has returned.
  RunLoop::main().async([this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.lock()) switchToSystemKeyboard();
  });
}

void KeyboardHost::tell(const std::string& message) {
  systemLog("KeyboardHost: " + message);
  if (inputModeObserver_) inputModeObserver_(message);
}

void KeyboardHost::switchToSystemKeyboard() {
  if (!controller_ || systemKeyboard_) return;
  hideKeyboard();
  systemKeyboard_ = std::make_shared<View>();
  systemKeyboard_->setBackgroundColor(Color::fromRGBA(0.82, 0.84, 0.86, 1));
  pinUnderTheApp(systemKeyboard_);
  window_->setKeyboardView(systemKeyboard_);
  // In a window 844 high the panel's top is at 844 - 216 = 628.
  const Rect screen = window_->bounds();
  // Its subviews are placed in the frame the constraints give it.
  systemKeyboard_->setFrame(
      Rect(0, screen.size.height - kStandardKeyboardHeight, screen.size.width, kStandardKeyboardHeight));
  auto label = std::make_shared<Label>();
  label->setText(
      "The system switched to its next keyboard.\nIts globe key or a tap in the field\nbrings the keyboard back.");
  label->setNumberOfLines(3);
  label->setTextAlignment(TextAlignment::Center);
  label->setFont(Font::systemFontOfSize(14));
  label->setTextColor(Color::fromRGBA(0.2, 0.2, 0.2, 1));
  label->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleBottomMargin);
  label->setFrame(Rect(0, 30, screen.size.width, 80));
  systemKeyboard_->addSubview(label);
  // The top is 216 - 52 = 164 and the key is 44 high, which leaves 8 points below it, the same as
  // at its left.
  systemGlobeKey_ = std::make_shared<Button>(Rect(8, kStandardKeyboardHeight - 52, 80, 44));
  systemGlobeKey_->setTitle("globe", ControlStateNormal);
  systemGlobeKey_->setTitleColor(Color::fromRGBA(0, 0, 0, 1), ControlStateNormal);
  systemGlobeKey_->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
  systemGlobeKey_->layer()->setCornerRadius(5);
  systemGlobeKey_->setAutoresizingMask(ViewAutoresizingFlexibleTopMargin);
  const auto back = [this, alive = std::weak_ptr<char>(alive_)] {
    // Not inside the tap's own handling, which the panel's removal would cut short.
    RunLoop::main().async([this, alive] {
      if (alive.lock()) returnFromSystemKeyboard();
    });
  };
  systemGlobeKey_->addTarget(
      this, "next keyboard", [back](Control&, ControlEvents) { back(); }, ControlEventTouchUpInside);
  systemKeyboard_->addSubview(systemGlobeKey_);
  auto tap = std::make_shared<TapGestureRecognizer>();
  // The field still receives the touches, so the tap that brings the keyboard back also works as
  // an ordinary tap in it.
  tap->setCancelsTouchesInView(false);
  tap->addTarget(this, "field tapped", [back](GestureRecognizer&) { back(); });
  fieldTap_ = tap;
  // Empty unless focus is being followed; then the globe key or a direct
  // `returnFromSystemKeyboard` call is the way back.
  if (auto fieldView = focusedFieldView_.lock()) fieldView->addGestureRecognizer(fieldTap_);
  window_->layoutIfNeeded();
  // Told last, so the observer finds the panel in place and laid out.
  tell(kSwitchedAwayMessage);
}

// Detaches the tap recognizer from its field first, so later taps there no longer ask for a
// return. Harmless to call when no panel is shown.
void KeyboardHost::removeSystemKeyboard() {
  if (fieldTap_ && fieldTap_->view()) fieldTap_->view()->removeGestureRecognizer(fieldTap_.get());
  fieldTap_.reset();
  if (!systemKeyboard_) return;
  window_->setKeyboardView(nullptr);
  removeFromWindow(systemKeyboard_);
  systemKeyboard_.reset();
  systemGlobeKey_.reset();
}

// A globe press and a field tap can both be queued; the second finds no panel and does nothing.
// The panel goes before the keyboard is shown, so after a failed showing neither is on screen and
// the observer hears nothing.
void KeyboardHost::returnFromSystemKeyboard() {
  if (!systemKeyboard_) return;
  removeSystemKeyboard();
  if (const Status shown = showKeyboard(field_); !shown) {
    systemLog("the keyboard cannot be shown: " + shown.message());
    return;
  }
  tell(kSwitchedBackMessage);
}

// The lexicon is copied at the time of the request, so a later `setSupplementaryLexicon` does not
// alter this answer, and the posted task needs nothing from the host.
void KeyboardHost::requestSupplementaryLexicon(std::function<void(const Lexicon&)> completion) {
  RunLoop::main().async([completion = std::move(completion), lexicon = lexicon_] { completion(lexicon); });
}

}  // namespace platform
