/*
 * Checks which view of a window has the focus and how the keyboard follows it. FocusScene puts two
 * text fields on a page in a window and journals both the fields' editing events and the window's
 * first responder changes into one list, so their relative order can be tested. The tests move,
 * refuse, force away or drop the focus and then compare the window, the fields and that journal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

struct FocusScene {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<View> page = std::make_shared<View>(Rect(0, 0, 320, 480));
  std::shared_ptr<TextField> first = std::make_shared<TextField>(Rect(0, 0, 320, 30));
  std::shared_ptr<TextField> second = std::make_shared<TextField>(Rect(0, 40, 320, 30));
  std::vector<std::string> journal;
  // The handlers and the observer capture this scene's address, so a scene has to stay where it
  // was built; the tests keep it as a local and do not copy it.
  FocusScene() {
    window->addSubview(page);
    page->addSubview(first);
    page->addSubview(second);
    for (auto* field : {first.get(), second.get()}) {
      const std::string name = field == first.get() ? "first" : "second";
      field->addTarget(
          field, "begin", [this, name](Control&, ControlEvents) { journal.push_back(name + " begins"); },
          ControlEventEditingDidBegin);
      field->addTarget(
          field, "end", [this, name](Control&, ControlEvents) { journal.push_back(name + " ends"); },
          ControlEventEditingDidEnd);
    }
    // Any responder other than the two fields, null included, is journalled as "none".
    window->setFirstResponderObserver([this](Responder* r) {
      journal.push_back(r == first.get() ? "keyboard for first" : r == second.get() ? "keyboard for second" : "none");
    });
  }
};

TEST(Responder, OneFocusedFieldPerWindowShowsTheKeyboard) {
  FocusScene s;
  EXPECT_FALSE(s.window->isKeyboardShown());
  EXPECT_TRUE(s.first->becomeFirstResponder());
  EXPECT_TRUE(s.first->isEditing());
  EXPECT_TRUE(s.window->isKeyboardShown());
  // The first field loses the focus without being asked to resign by the test. In the journal
  // "first ends" comes before "keyboard for second", with no "none" in between.
  EXPECT_TRUE(s.second->becomeFirstResponder());
  EXPECT_FALSE(s.first->isFirstResponder());
  EXPECT_EQ(s.window->firstResponder(), s.second.get());
  EXPECT_TRUE(s.second->resignFirstResponder());
  EXPECT_FALSE(s.window->isKeyboardShown());
  // Focus moving straight from one field to the next keeps the keyboard up.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"keyboard for first", "first begins", "first ends",
                                                 "keyboard for second", "second begins", "none", "second ends"}));
}

// The setup makes the first field of a fresh scene unable to take the focus, in one way per row.
struct RefusalCase {
  const char* name;
  std::function<void(FocusScene&)> setup;
};

TEST(Responder, AFieldThatCannotFocusIsRefused) {
  LogCapture log;
  const std::vector<RefusalCase> cases = {
      {"outside a window", [](FocusScene& s) { s.first->removeFromSuperview(); }},
      {"disabled", [](FocusScene& s) { s.first->setEnabled(false); }},
      {"hidden", [](FocusScene& s) { s.first->setHidden(true); }},
  };
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    FocusScene s;
    row.setup(s);
    EXPECT_FALSE(s.first->becomeFirstResponder());
    EXPECT_EQ(s.window->firstResponder(), nullptr);
    // A refusal must leave no trace: neither an editing event nor a word to the window's observer.
    EXPECT_TRUE(s.journal.empty());
  }
  // A plain view is no text responder.
  FocusScene s;
  EXPECT_FALSE(s.page->becomeFirstResponder());
}

// A field that takes the focus but declines to give it up, to tell a polite request from a forced
// one.
class Stubborn : public TextField {
 public:
  using TextField::TextField;
  bool canResignFirstResponder() const override { return false; }
};

TEST(Responder, EndEditingResignsTheFocusedDescendantForcedIfNeeded) {
  FocusScene s;
  auto stubborn = std::make_shared<Stubborn>(Rect(0, 80, 320, 30));
  s.page->addSubview(stubborn);
  ASSERT_TRUE(stubborn->becomeFirstResponder());
  EXPECT_FALSE(s.first->becomeFirstResponder()) << "the focused field refuses to resign";
  // The page holds the focused field, so the request reaches it and is turned down; with true
  // further down the same call overrides the refusal.
  EXPECT_FALSE(s.page->endEditing(false));
  EXPECT_TRUE(stubborn->isFirstResponder());
  EXPECT_TRUE(s.second->endEditing(true)) << "a view without the focus below it has nothing to end";
  EXPECT_TRUE(stubborn->isFirstResponder());
  EXPECT_TRUE(s.page->endEditing(true));
  EXPECT_EQ(s.window->firstResponder(), nullptr);
}

TEST(Responder, LeavingTheWindowDropsTheFocus) {
  FocusScene s;
  ASSERT_TRUE(s.second->becomeFirstResponder());
  // The page is removed, not the field itself, so the window must notice that the focused view
  // left along with an ancestor.
  s.page->removeFromSuperview();
  EXPECT_EQ(s.window->firstResponder(), nullptr);
  EXPECT_FALSE(s.second->isFirstResponder());
  EXPECT_FALSE(s.window->isKeyboardShown());
}

TEST(Responder, TheKeyboardEditsTheFocusedFieldsDocument) {
  FocusScene s;
  s.first->setText("Hel");
  ASSERT_TRUE(s.first->becomeFirstResponder());
  // The window hands out a general Responder; the cast gets back to the text field, as the code
  // feeding the keyboard's input would need to.
  auto* field = dynamic_cast<TextField*>(s.window->firstResponder());
  ASSERT_NE(field, nullptr);
  // Text goes in at the end of what was set before, so "Hel" becomes "Hello", and the field's own
  // text reflects the edit at once.
  field->document().insertText("lo");
  EXPECT_EQ(s.first->text(), "Hello");
  EXPECT_TRUE(s.first->showsKeyboard());
}

}  // namespace
}  // namespace platform
