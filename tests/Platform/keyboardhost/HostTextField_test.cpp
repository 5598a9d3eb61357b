/*
 * Checks the text field that stands in for a host app's input: how much context it shows around
 * the cursor, how edits and cursor moves treat user-visible characters, and what it records and
 * reports. Positions count grapheme clusters, so an emoji or an accented letter of several code
 * points is one step. Edits come either from the keyboard or from the host; both enter the same
 * record, but only the host's notify the input delegate.
 */
#include "Platform/keyboardhost/HostTextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Opt = std::optional<std::string>;
// This and the next three are single grapheme clusters built from several code points; stepping by
// bytes or code points would cut them apart.
const std::string kCombined = "e\xCC\x81";                                   // e + combining acute
const std::string kThumbsUpDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";        // 👍🏿
const std::string kFamily = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👩‍👧
const std::string kFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                // 🇫🇷

TEST(HostTextField, ContextWindows) {
  struct Case {
    const char* name;
    ContextWindow window;
    std::string text;
    // Counted in grapheme clusters. In the "last 3" case, 5 is after a, b, c, the accented e and
    // the flag; in the CR LF case, 7 is after "two", as the line break counts once.
    std::size_t cursor;
    // No value means the window gives no context at all, while an empty string means there is a
    // window but nothing in it, as "none" and "last 0" show.
    Opt before, after;
  };
  const std::string para = "one\ntwo th|ree\nfour";
  const Case cases[] = {
      {"whole", ContextWindow::wholeText(), "one\ntwo three\nfour", 7, "one\ntwo", " three\nfour"},
      {"none", ContextWindow::none(), "one two", 3, std::nullopt, std::nullopt},
      {"last 3", ContextWindow::lastGraphemes(3), "abc" + kCombined + kFlag + "xyz", 5, "c" + kCombined + kFlag, "xyz"},
      {"last 10 of a short text", ContextWindow::lastGraphemes(10), "abcd", 2, "ab", "cd"},
      {"last 0", ContextWindow::lastGraphemes(0), "abcd", 2, "", ""},
      {"paragraph", ContextWindow::paragraph(), "one\ntwo three\nfour", 7, "two", " three"},
      {"paragraph just after a line break shows the line it ends", ContextWindow::paragraph(), "one\ntwo\nthree", 8,
       "two\n", "three"},
      {"paragraph at the very start", ContextWindow::paragraph(), "ab\ncd", 0, "", "ab"},
      {"paragraph across CR LF", ContextWindow::paragraph(), "one\r\ntwo\r\nx", 7, "two", ""},
      {"whole at the end", ContextWindow::wholeText(), "text", 4, "text", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostTextField field(c.text, c.cursor);
    field.setContextWindow(c.window);
    EXPECT_EQ(field.cursor(), c.cursor);
    EXPECT_EQ(field.documentContextBeforeInput(), c.before);
    EXPECT_EQ(field.documentContextAfterInput(), c.after);
  }
}

TEST(HostTextField, BeforeAndAfterWindowsAreSetApart) {
  HostTextField field("hello world", 5);
  field.setContextWindows(ContextWindow::lastGraphemes(2), ContextWindow::none());
  EXPECT_EQ(field.documentContextBeforeInput(), "lo");
  EXPECT_EQ(field.documentContextAfterInput(), std::nullopt);
}

TEST(HostTextField, DeleteBackwardRemovesOneGraphemeCluster) {
  // With no cursor given the field starts with it at the end. The two flags in a row are four
  // regional indicators, which must be split into pairs for each deletion to remove one whole
  // flag.
  HostTextField field("a" + kCombined + kThumbsUpDark + kFamily + kFlag + kFlag + "\r\n", std::nullopt);
  std::vector<std::string> removed;
  while (!field.textBeforeCursor().empty()) {
    field.deleteBackward();
    removed.push_back(field.edits().back().text);
  }
  EXPECT_EQ(removed, (std::vector<std::string>{"\r\n", kFlag, kFlag, kFamily, kThumbsUpDark, kCombined, "a"}));
  // Deleting at the start removes nothing but is still recorded, with empty text, which makes
  // eight edits for seven characters.
  field.deleteBackward();
  EXPECT_EQ(field.edits().back().text, "");
  EXPECT_EQ(field.edits().size(), 8u);
}

// A field typed into for hours keeps a bounded record: the newest edits, in order, and the count
// of all of them.
TEST(HostTextField, TheRecordKeepsTheNewestEditsAndCountsThemAll) {
  HostTextField field;
  // Goes past twice the kept number, so older edits must have been dropped along the way.
  const std::size_t typed = 3 * HostTextField::kRecentEditsKept + 3;
  for (std::size_t i = 0; i < typed; ++i) field.insertText(std::to_string(i) + " ");
  EXPECT_EQ(field.editCount(), typed);
  const auto& edits = field.edits();
  ASSERT_GE(edits.size(), HostTextField::kRecentEditsKept);
  EXPECT_LE(edits.size(), 2 * HostTextField::kRecentEditsKept);
  for (std::size_t i = 0; i < edits.size(); ++i) {
    // The record is the tail of all edits: its first entry is number typed - size and its last is
    // typed - 1.
    EXPECT_EQ(edits[i].text, std::to_string(typed - edits.size() + i) + " ") << "edit " << i << " of the record";
  }
  // The text itself is whole.
  EXPECT_EQ(field.text().rfind("0 1 2 ", 0), 0u);
  // The leading space makes the match cover the whole last number, not just the end of a longer
  // one.
  EXPECT_TRUE(field.text().ends_with(" " + std::to_string(typed - 1) + " "));
}

TEST(HostTextField, CursorMovesByCharactersAndStopsAtTheEnds) {
  HostTextField field(kFlag + "a" + kCombined + "b", 0);
  field.adjustTextPositionByCharacterOffset(2);
  EXPECT_EQ(field.textBeforeCursor(), kFlag + "a");
  field.adjustTextPositionByCharacterOffset(1);
  EXPECT_EQ(field.textAfterCursor(), "b");
  field.adjustTextPositionByCharacterOffset(100);
  // The field holds four characters (flag, a, accented e, b), so a move of 100 stops at 4.
  EXPECT_EQ(field.cursor(), 4u);
  field.adjustTextPositionByCharacterOffset(-100);
  EXPECT_EQ(field.cursor(), 0u);
  // The record keeps the offset that was asked for, -100, not the four steps actually moved.
  EXPECT_EQ(field.edits().back(),
            (HostTextEdit{HostTextEdit::Kind::AdjustTextPosition, HostTextEdit::Origin::Keyboard, "", -100}));
}

TEST(HostTextField, InsertingBeforeACombiningMarkLeavesTheCursorAfterTheJoinedCharacter) {
  // "\xCC\x81" alone is a combining acute; inserting "e" before it makes one character.
  HostTextField field("x\xCC\x81", 1);
  EXPECT_EQ(field.cursor(), 1u);  // the mark joins x: the cursor can only stand at 0 or 1
  HostTextField bare("\xCC\x81y", 0);
  // Right after the "e" the cursor would stand inside the joined character, so it ends up behind
  // the mark.
  bare.insertText("e");
  EXPECT_EQ(bare.text(), kCombined + "y");
  EXPECT_EQ(bare.textBeforeCursor(), kCombined);
}

// Records the notifications and, at each, the text the field holds then.
class RecordingDelegate : public TextInputDelegate {
 public:
  void textWillChange(HostTextField* f) override { log.push_back("textWill:" + f->text()); }
  void textDidChange(HostTextField* f) override { log.push_back("textDid:" + f->text()); }
  void selectionWillChange(HostTextField* f) override { log.push_back("selWill:" + std::to_string(f->cursor())); }
  void selectionDidChange(HostTextField* f) override { log.push_back("selDid:" + std::to_string(f->cursor())); }
  std::vector<std::string> log;
};

TEST(HostTextField, HostEditsNotifyAndKeyboardEditsDoNot) {
  HostTextField field;
  auto delegate = std::make_shared<RecordingDelegate>();
  // The field does not keep the delegate alive; the test's own pointer does.
  field.setInputDelegate(delegate);

  field.insertText("ab");
  field.deleteBackward();
  field.adjustTextPositionByCharacterOffset(-1);
  EXPECT_TRUE(delegate->log.empty());

  field.hostReplaceText("hello", 2);
  field.hostInsertText("X");
  field.hostSetCursor(10);
  field.hostDeleteBackward();
  // The keyboard edits left "a" with the cursor at 0. The replacement puts the cursor at 2, so X
  // lands after "he" and moves it to 3, and the request for 10 stops at 6, the end of "heXllo".
  // Each "will" entry shows the state before the change and each "did" entry the state after it.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"textWill:a", "textDid:hello", "textWill:hello", "textDid:heXllo",
                                                     "selWill:3", "selDid:6", "textWill:heXllo", "textDid:heXll"}));

  using K = HostTextEdit::Kind;
  using O = HostTextEdit::Origin;
  // Deletions carry the text they removed. The host's cursor entry holds the position reached, 6,
  // not the 10 requested.
  const std::vector<HostTextEdit> expected{
      {K::InsertText, O::Keyboard, "ab", 0},
      {K::DeleteBackward, O::Keyboard, "b", 0},
      {K::AdjustTextPosition, O::Keyboard, "", -1},
      {K::ReplaceText, O::Host, "hello", 2},
      {K::InsertText, O::Host, "X", 0},
      {K::SetCursor, O::Host, "", 6},
      {K::DeleteBackward, O::Host, "o", 0},
  };
  EXPECT_EQ(field.edits(), expected);
  field.clearEdits();
  EXPECT_TRUE(field.edits().empty());

  // A delegate that has gone is not told.
  delegate.reset();
  // The delegate was destroyed just above, so this edit has to go through without calling it.
  field.hostReplaceText("");
  EXPECT_EQ(field.text(), "");
}

TEST(HostTextField, TraitsAreAbsentUntilTheHostSetsThem) {
  HostTextField field;
  EXPECT_EQ(field.textInputTraits(), TextInputTraits{});
  TextInputTraits traits;
  traits.autocapitalizationType = TextAutocapitalizationType::Words;
  traits.keyboardType = static_cast<KeyboardType>(10);
  traits.secureTextEntry = true;
  field.setTextInputTraits(traits);
  EXPECT_EQ(field.textInputTraits().autocapitalizationType, TextAutocapitalizationType::Words);
  EXPECT_EQ(static_cast<int>(*field.textInputTraits().keyboardType), 10);
  // Setting some traits leaves the others without a value, so unset stays distinct from any real
  // setting.
  EXPECT_EQ(field.textInputTraits().autocorrectionType, std::nullopt);
  EXPECT_EQ(field.textInputTraits().secureTextEntry, true);
}

}  // namespace
}  // namespace platform
