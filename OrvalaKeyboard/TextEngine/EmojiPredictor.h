#pragma once
// Emoji predictions for the text before the cursor, for the emoji board.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvala {

class EmojiPredictor {
 public:
  using EmojiCompletion = std::function<void(std::optional<std::vector<std::string>>)>;
  virtual ~EmojiPredictor() = default;
  // Asks the word engine; the completion runs on the main thread with the emoji in order (none
  // for an empty list), and is not called at all when the engine predicted nothing.
  virtual void predictEmoji(EmojiCompletion completion) = 0;
};

}  // namespace orvala
