#pragma once
// The text engine's only access to the host's text: reading around the cursor, editing it, and
// the word-level queries the engine is built from.
//
// A "character" is one extended grapheme cluster (a letter with its combining marks, an emoji
// with its modifiers and joiners, a flag), given as UTF-8; counts and deletions count them.
// Nothing is cached: every operation reads the host's text afresh. When there is no host text
// (no proxy), reads give their empty result and edits do nothing; no operation reports an error.
//
// Word rules (see Foundation/StringClassification.h): a word runs between word-break characters,
// which are the delimiters other than the word-joining marks "#-_'". Whitespace means space
// separators and tabs; line breaks are not whitespace but are delimiters.

#include <optional>
#include <string>
#include <vector>

namespace orvala {

class TextManipulator {
 public:
  virtual ~TextManipulator() = default;

  // The host's text before / after the cursor; empty when there is none.
  virtual std::string textBefore() const = 0;
  virtual std::string textAfter() const = 0;

  // Inserts at the cursor.
  virtual void insertText(const std::string& text) = 0;
  // Deletes `count` characters before the cursor, one host deletion each; nothing for count <= 0.
  virtual void deleteBackward(int count) = 0;
  // The delete-word edit: trailing whitespace, then either one delimiter or the word before it.
  // Returns what was deleted.
  virtual std::string deleteWhitespaceAndDelimiterOrWord() = 0;

  // The word that ends at / starts at the cursor; absent when there is none.
  virtual std::optional<std::string> getWordBefore() const = 0;
  virtual std::optional<std::string> getWordAfter() const = 0;
  // The word the cursor stands in: the word before joined to the word after.
  virtual std::optional<std::string> getCurrentWord() const = 0;
  // The run of non-whitespace characters that ends at the cursor (punctuation and line breaks
  // included); absent when the text before ends in whitespace or is empty.
  virtual std::optional<std::string> getBeforeUntilWhitespace() const = 0;
  // The number of whitespace characters just before the cursor.
  virtual int countSpacesBefore() const = 0;
  // The character just before / after the cursor.
  virtual std::optional<std::string> getCharacterBefore() const = 0;
  virtual std::optional<std::string> getCharacterAfter() const = 0;
  // The text before the cursor without the word in progress: the word engine's context.
  virtual std::string getContext() const = 0;
  // The words of the current sentence before the word in progress, most recent first, split at
  // every word-break character; at most `limit` of them when a limit is given.
  virtual std::vector<std::string> getHistory(std::optional<int> limit) const = 0;
  // The first character before the cursor that is not whitespace, when it is a delimiter.
  virtual std::optional<std::string> getFirstConnectedDelimiter() const = 0;
  // Moves the cursor by `offset` characters (negative: left).
  virtual void moveCursor(int offset) = 0;
};

}  // namespace orvala
