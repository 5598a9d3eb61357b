#pragma once
// Makes the emoji board the input controller that the keyboard's host presents for the emoji
// key. Called once by the plug-in's entry, before the host starts.

namespace orvala {

void registerEmojiBoard();

}  // namespace orvala
