#pragma once
// How user actions and outside changes of the host's text reach the text engine.

#include <string>

#include "OrvalaKeyboard/Foundation/Candidate.h"
#include "OrvalaKeyboard/TextEngine/Candidates.h"

namespace orvala {

// Every key action of the keyboard view and the emoji board.
class OrvalaInputReceiver {
 public:
  virtual ~OrvalaInputReceiver() = default;
  // A tap at (x, y) in the unit square of the letter layout on the key of `character`.
  virtual void press(double x, double y, const std::string& character) = 0;
  // A key that names its character exactly (numbers and specials pages).
  virtual void preciseEntry(const std::string& character) = 0;
  // True when the keyboard expands, false when it shrinks.
  virtual void keyboardSizeChange(bool expands) = 0;
  virtual void space() = 0;
  virtual void deleteWord() = 0;
  virtual void deleteCharacter() = 0;
  virtual void shift() = 0;
  virtual void capsLock() = 0;
  virtual void enter() = 0;
  // A tapped candidate of the bar's list.
  virtual void candidates(Candidates& candidates, const Candidate& receivedClickOnCandidate, bool isEmoji) = 0;
  // Forget the word in the user's lexicon.
  virtual void forgetCandidate(const std::string& word) = 0;
  // Text typed as a whole (an emoji, a control button's text).
  virtual void insertText(const std::string& text) = 0;
};

// Told when the host changed its text or selection itself.
class ExternalTextEventReceiver {
 public:
  virtual ~ExternalTextEventReceiver() = default;
  virtual void providedTextChanged() = 0;
};

}  // namespace orvala
