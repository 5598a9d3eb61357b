/*
 * Models a text field as a string and a cursor, which is stored as a byte offset but given and
 * reported in characters. Keyboard edits change the text and record themselves; host edits do the
 * same but also wrap the change in delegate callbacks. Edits end in record(), which logs them and
 * then runs the change observer. What the keyboard may read around the cursor is cut down by the
 * two context windows.
 */
#include "Platform/keyboardhost/HostTextField.h"

#include <algorithm>
#include <utility>

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/RecentEntries.h"

namespace platform {
namespace {

// Byte offsets of every character boundary of `text`, 0 and text.size() included.
std::vector<std::size_t> boundaries(std::string_view text) {
  // An "e" with a combining acute accent (3 bytes) followed by "x" gives 0, 3, 4. Empty text gives
  // just 0, so the result is never empty.
  std::vector<std::size_t> result{0};
  for (std::string_view g : graphemes(text)) {
    result.push_back(static_cast<std::size_t>(g.data() + g.size() - text.data()));
  }
  return result;
}

bool isLineBreak(std::string_view character) { return CharacterSet::newlines().containsAnyOf(character); }

std::string joined(const std::vector<std::string_view>& characters, std::size_t from, std::size_t to) {
  std::string result;
  for (std::size_t i = from; i < to; ++i) result.append(characters[i]);
  return result;
}

std::optional<std::string> windowBefore(const ContextWindow& window, std::string_view before) {
  switch (window.kind) {
    case ContextWindow::Kind::None:
      return std::nullopt;
    case ContextWindow::Kind::WholeText:
      return std::string(before);
    case ContextWindow::Kind::LastGraphemes: {
      auto g = graphemes(before);
      // The comparison keeps the unsigned subtraction from wrapping: with a count of 5, 8
      // characters start at 3, and 3 characters start at 0.
      std::size_t from = g.size() > window.count ? g.size() - window.count : 0;
      return joined(g, from, g.size());
    }
    case ContextWindow::Kind::Paragraph: {
      auto g = graphemes(before);
      if (g.empty()) return std::string();
      // The line break (if any) just before the cursor belongs to the paragraph it ends.
      std::size_t start = 0;
      // The decrement in the condition makes the first character tested the last but one. For
      // "ab", a break, "cd", a break, the search runs from index 4 down to the break at 2, so the
      // result is "cd" with its own break.
      for (std::size_t j = g.size() - 1; j-- > 0;) {
        if (isLineBreak(g[j])) {
          start = j + 1;
          break;
        }
      }
      return joined(g, start, g.size());
    }
  }
  return std::nullopt;
}

std::optional<std::string> windowAfter(const ContextWindow& window, std::string_view after) {
  switch (window.kind) {
    case ContextWindow::Kind::None:
      return std::nullopt;
    case ContextWindow::Kind::WholeText:
      return std::string(after);
    case ContextWindow::Kind::LastGraphemes: {
      auto g = graphemes(after);
      // After the cursor the nearest characters are the first ones, so the window is taken from
      // the front.
      return joined(g, 0, std::min(window.count, g.size()));
    }
    case ContextWindow::Kind::Paragraph: {
      auto g = graphemes(after);
      // The closing line break is left out here, so a cursor right before a break yields an empty
      // string, not nullopt.
      std::size_t end = 0;
      while (end < g.size() && !isLineBreak(g[end])) ++end;
      return joined(g, 0, end);
    }
  }
  return std::nullopt;
}

}  // namespace

HostTextField::HostTextField() = default;

HostTextField::HostTextField(std::string text, std::optional<std::size_t> cursor) : text_(std::move(text)) {
  cursorByte_ = cursor ? byteOffsetOfCharacter(*cursor) : text_.size();
}

std::size_t HostTextField::byteOffsetOfCharacter(std::size_t characters) const {
  auto b = boundaries(text_);
  // A position past the end is clamped to the end of the text, since the last boundary is the
  // text's size.
  return b[std::min(characters, b.size() - 1)];
}

std::size_t HostTextField::cursor() const { return graphemes(std::string_view(text_).substr(0, cursorByte_)).size(); }

std::optional<std::string> HostTextField::documentContextBeforeInput() const {
  return windowBefore(before_, std::string_view(text_).substr(0, cursorByte_));
}

std::optional<std::string> HostTextField::documentContextAfterInput() const {
  return windowAfter(after_, std::string_view(text_).substr(cursorByte_));
}

void HostTextField::insertAtCursor(std::string_view text) {
  text_.insert(cursorByte_, text);
  std::size_t end = cursorByte_ + text.size();
  // Inserted text may join the character after it (a letter before a combining mark); the
  // cursor then goes after the joined character rather than into it.
  auto b = boundaries(text_);
  // Inserting "e" before a lone combining accent of 2 bytes gives end 1 and boundaries 0 and 3, so
  // the cursor goes to 3. The search always finds an entry, because end cannot exceed the last
  // boundary.
  cursorByte_ = *std::lower_bound(b.begin(), b.end(), end);
}

void HostTextField::insertText(std::string_view text) {
  insertAtCursor(text);
  record({HostTextEdit::Kind::InsertText, HostTextEdit::Origin::Keyboard, std::string(text), 0});
}

std::string HostTextField::removeCharacterBeforeCursor() {
  if (cursorByte_ == 0) return {};
  auto b = boundaries(text_);
  auto at = std::lower_bound(b.begin(), b.end(), cursorByte_);
  // The cursor is past 0 here and the first boundary is 0, so there is always an entry before the
  // one found.
  std::size_t start = *(at - 1);
  std::string removed = text_.substr(start, cursorByte_ - start);
  text_.erase(start, cursorByte_ - start);
  cursorByte_ = start;
  return removed;
}

// The edit is recorded even at the start of the text, with an empty string as the removed part.
void HostTextField::deleteBackward() {
  std::string removed = removeCharacterBeforeCursor();
  record({HostTextEdit::Kind::DeleteBackward, HostTextEdit::Origin::Keyboard, removed, 0});
}

void HostTextField::adjustTextPositionByCharacterOffset(int offset) {
  // Signed arithmetic lets the target go below zero before it is clamped: from cursor 2, an offset
  // of -5 gives -3 and then 0. The other end is clamped by byteOffsetOfCharacter().
  long target = static_cast<long>(cursor()) + offset;
  cursorByte_ = byteOffsetOfCharacter(static_cast<std::size_t>(std::max(0L, target)));
  record({HostTextEdit::Kind::AdjustTextPosition, HostTextEdit::Origin::Keyboard, {}, offset});
}

// The observer runs last, so it sees the text, cursor, log and count already updated. The count
// goes up with each edit and does not depend on how many entries the log keeps.
void HostTextField::record(HostTextEdit edit) {
  appendKeepingNewest(edits_, std::move(edit), kRecentEditsKept);
  ++editCount_;
  if (changeObserver_) changeObserver_();
}

// The delegate is fetched again after the change, because the observer called inside it may have
// replaced or dropped the delegate.
template <class Change>
void HostTextField::notifyingTextChange(Change&& change) {
  if (auto d = delegate()) d->textWillChange(this);
  change();
  if (auto d = delegate()) d->textDidChange(this);
}

void HostTextField::hostReplaceText(std::string text, std::optional<std::size_t> cursor) {
  notifyingTextChange([&] {
    text_ = std::move(text);
    cursorByte_ = cursor ? byteOffsetOfCharacter(*cursor) : text_.size();
    // Reads text_ because the parameter has been moved from, and this->cursor() because the
    // parameter hides the method. The logged position is therefore the clamped one.
    record({HostTextEdit::Kind::ReplaceText, HostTextEdit::Origin::Host, text_, static_cast<long>(this->cursor())});
  });
}

void HostTextField::hostInsertText(std::string_view text) {
  notifyingTextChange([&] {
    insertAtCursor(text);
    record({HostTextEdit::Kind::InsertText, HostTextEdit::Origin::Host, std::string(text), 0});
  });
}

void HostTextField::hostDeleteBackward() {
  notifyingTextChange([&] {
    std::string removed = removeCharacterBeforeCursor();
    record({HostTextEdit::Kind::DeleteBackward, HostTextEdit::Origin::Host, removed, 0});
  });
}

// Moving the cursor leaves the text alone, so the delegate gets the selection callbacks and not
// the text ones.
void HostTextField::hostSetCursor(std::size_t cursor) {
  if (auto d = delegate()) d->selectionWillChange(this);
  cursorByte_ = byteOffsetOfCharacter(cursor);
  record({HostTextEdit::Kind::SetCursor, HostTextEdit::Origin::Host, {}, static_cast<long>(this->cursor())});
  if (auto d = delegate()) d->selectionDidChange(this);
}

}  // namespace platform
