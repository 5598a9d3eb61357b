/*
 * Gives the host a factory that makes a new emoji board at each call; registering builds none.
 */
#include "OrvalaKeyboard/Candidates/EmojiBoardRegistration.h"

#include "OrvalaKeyboard/Candidates/EmojiViewController.h"
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"

namespace orvala {

void registerEmojiBoard() {
  OrvalaViewController::setEmojiBoardFactory([] { return std::make_shared<EmojiViewController>(); });
}

}  // namespace orvala
