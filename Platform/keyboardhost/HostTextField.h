#pragma once
// A host app's text field as the keyboard sees it through its text-document proxy: a text, a
// cursor between two characters, the traits the field declares, and how much context it shows.
//
// Two kinds of edit reach it:
// - the keyboard's, through the `TextDocumentProxy` operations. These are recorded in `edits()`
//   in order, and send no notification (the keyboard knows what it did);
// - the host's own (`hostReplaceText`, `hostInsertText`, `hostDeleteBackward`, `hostSetCursor`),
//   as when the user taps into the text or the app changes it. These tell the input delegate
//   `textWillChange` / `textDidChange` when the text changes and `selectionWillChange` /
//   `selectionDidChange` when only the cursor moves, and are recorded too, marked as the host's.
//
// The context window shapes what `documentContextBeforeInput` / `documentContextAfterInput`
// answer, as real hosts differ: the whole text, only the nearest N characters, the paragraph
// around the cursor, or no context at all.
//
// The record keeps the most recent edits only (at least `kRecentEditsKept`): a field typed into
// for hours must not grow with every letter. `editCount()` counts every edit ever recorded.
//
// A view that shows the field hears of every change, the keyboard's and the host's, through its
// change observer.
//
// Characters are extended grapheme clusters throughout; the cursor always stands between two of
// them. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/keyboardhost/TextDocumentProxy.h"
#include "Platform/keyboardhost/TextInputTraits.h"

namespace platform {

class HostTextField;

// Told of the host's own changes to the field (not of the keyboard's edits). The argument is the
// field that changed.
class TextInputDelegate {
 public:
  virtual ~TextInputDelegate() = default;
  virtual void textWillChange(HostTextField* textInput) = 0;
  virtual void textDidChange(HostTextField* textInput) = 0;
  virtual void selectionWillChange(HostTextField* textInput) = 0;
  virtual void selectionDidChange(HostTextField* textInput) = 0;
};

// How much text the field shows on one side of the cursor.
struct ContextWindow {
  enum class Kind {
    WholeText,      // everything up to the start (before) or the end (after)
    LastGraphemes,  // at most `count` characters next to the cursor
    Paragraph,      // back to the start of the paragraph that holds the character before the
                    // cursor (so a line break just before the cursor is shown with the line it
                    // ends); forward to the end of the cursor's paragraph, its line break left out
    None,           // no context: the proxy answers absent
  };
  Kind kind = Kind::WholeText;
  std::size_t count = 0;

  static ContextWindow wholeText() { return {Kind::WholeText, 0}; }
  static ContextWindow lastGraphemes(std::size_t n) { return {Kind::LastGraphemes, n}; }
  static ContextWindow paragraph() { return {Kind::Paragraph, 0}; }
  static ContextWindow none() { return {Kind::None, 0}; }
};

// One recorded edit of the field.
struct HostTextEdit {
  enum class Kind { InsertText, DeleteBackward, AdjustTextPosition, ReplaceText, SetCursor };
  enum class Origin { Keyboard, Host };
  Kind kind;
  Origin origin;
  // insertText: the text inserted; deleteBackward: the character removed (empty when there was
  // none); replaceText: the new text.
  std::string text;
  // adjustTextPosition: the offset asked for; setCursor and replaceText: the new cursor.
  long offset = 0;

  friend bool operator==(const HostTextEdit&, const HostTextEdit&) = default;
};

class HostTextField : public TextDocumentProxy {
 public:
  // An empty field with the cursor at 0, whole-text context and no traits answered.
  HostTextField();
  // A field holding `text` with the cursor after `cursor` characters (clamped to the text).
  explicit HostTextField(std::string text, std::optional<std::size_t> cursor = std::nullopt);

  // --- TextDocumentProxy (the keyboard's side) ---
  std::optional<std::string> documentContextBeforeInput() const override;
  std::optional<std::string> documentContextAfterInput() const override;
  void insertText(std::string_view text) override;
  void deleteBackward() override;
  void adjustTextPositionByCharacterOffset(int offset) override;
  TextInputTraits textInputTraits() const override { return traits_; }

  // --- Inspection ---
  const std::string& text() const { return text_; }
  // The cursor as a number of characters from the start.
  std::size_t cursor() const;
  // The text before / after the cursor, whatever the context window.
  std::string textBeforeCursor() const { return text_.substr(0, cursorByte_); }
  std::string textAfterCursor() const { return text_.substr(cursorByte_); }
  // The most recent edits, oldest first: every one since the last `clearEdits`, up to
  // `kRecentEditsKept` of them or more.
  const std::vector<HostTextEdit>& edits() const { return edits_; }
  void clearEdits() { edits_.clear(); }
  // Every edit recorded since the field was made, those no longer kept too.
  std::size_t editCount() const { return editCount_; }
  static constexpr std::size_t kRecentEditsKept = 1024;

  // --- Configuration ---
  void setContextWindow(ContextWindow both) { before_ = after_ = both; }
  void setContextWindows(ContextWindow before, ContextWindow after) {
    before_ = before;
    after_ = after;
  }
  void setTextInputTraits(TextInputTraits traits) { traits_ = traits; }
  // Held weakly; none by default.
  void setInputDelegate(std::weak_ptr<TextInputDelegate> delegate) { delegate_ = std::move(delegate); }
  // Called after every edit of the text or the cursor, whichever side made it (the view that
  // shows the field redraws); one observer, replaced by the next; none clears it.
  void setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

  // --- The host's own edits (notify the input delegate) ---
  // Replaces the whole text and puts the cursor after `cursor` characters (default: the end).
  void hostReplaceText(std::string text, std::optional<std::size_t> cursor = std::nullopt);
  // Inserts at the cursor, as the user pasting.
  void hostInsertText(std::string_view text);
  // Deletes the character before the cursor, as the host's own delete.
  void hostDeleteBackward();
  // Moves the cursor to after `cursor` characters (clamped); a selection change only.
  void hostSetCursor(std::size_t cursor);

 private:
  std::size_t byteOffsetOfCharacter(std::size_t characters) const;
  void insertAtCursor(std::string_view text);
  std::string removeCharacterBeforeCursor();
  // Records the edit and tells the change observer.
  void record(HostTextEdit edit);
  template <class Change>
  void notifyingTextChange(Change&& change);
  std::shared_ptr<TextInputDelegate> delegate() const { return delegate_.lock(); }

  std::string text_;
  std::size_t cursorByte_ = 0;  // always on a grapheme boundary
  ContextWindow before_;
  ContextWindow after_;
  TextInputTraits traits_;
  std::vector<HostTextEdit> edits_;
  std::size_t editCount_ = 0;
  std::weak_ptr<TextInputDelegate> delegate_;
  std::function<void()> changeObserver_;
};

}  // namespace platform
