#pragma once
// The keyboard's window onto the host app's text field: the text on either side of the cursor,
// three edits, and the field's text-input traits.
//
// A keyboard never holds a proxy between calls: it asks its `TextDocumentProxyProvider` on every
// use, and the provider may answer none (no field has the focus, or the host has gone away).
//
// Counting: one "character" is one extended grapheme cluster. `deleteBackward` removes one of
// them before the cursor; `adjustTextPositionByCharacterOffset` moves the cursor by that many of
// them. Everything runs on the main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/keyboardhost/TextInputTraits.h"

namespace platform {

class TextDocumentProxy {
 public:
  virtual ~TextDocumentProxy() = default;

  // The text before / after the cursor as far as the host chooses to show it (often not the
  // whole field); absent when the host gives no context at all.
  virtual std::optional<std::string> documentContextBeforeInput() const = 0;
  virtual std::optional<std::string> documentContextAfterInput() const = 0;

  // Inserts UTF-8 text at the cursor and leaves the cursor after it.
  virtual void insertText(std::string_view text) = 0;
  // Deletes the one character before the cursor; nothing at the start of the text.
  virtual void deleteBackward() = 0;
  // Moves the cursor by `offset` characters (negative: to the left), stopping at either end.
  virtual void adjustTextPositionByCharacterOffset(int offset) = 0;

  // The field's traits, each absent when the host does not answer it.
  virtual TextInputTraits textInputTraits() const = 0;
};

// Knows the host's current text-document proxy. Held weakly by those who ask it.
class TextDocumentProxyProvider {
 public:
  virtual ~TextDocumentProxyProvider() = default;
  // The proxy of the host's current text field, or null when there is none.
  virtual std::shared_ptr<TextDocumentProxy> providedTextDocumentProxy() = 0;
};

}  // namespace platform
