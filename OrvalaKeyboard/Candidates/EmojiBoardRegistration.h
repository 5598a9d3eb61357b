#pragma once
// Makes the emoji board the input controller that the keyboard's host presents for the emoji
// key (the host's factory of emoji boards). To be called once where the keyboard starts, before
// the host presents anything.

namespace orvala {

void registerEmojiBoard();

}  // namespace orvala
