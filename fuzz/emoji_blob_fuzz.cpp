// Fuzzes the emoji-blob reader with language-pack bytes. A blob that reads must hold emoji of the
// table in strictly ascending table order with finite scores, and encode back to a blob that
// reads the same.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target emoji_blob_fuzz
//   build/fuzz/fuzz/emoji_blob_fuzz -max_total_time=60 fuzz/corpus/emoji_blob
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Wordloom/disambigtools/src/emoji.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FeEmojiBlobPair> pairs(FE_EMOJI_COUNT);
  int count = feEmojiBlobDecode(data, size, pairs.data());
  if (count < 0) {
    return 0;
  }
  std::vector<FeEmojiScore> scores;
  for (int i = 0; i < count; i++) {
    FE_ASSERT(pairs[i].index >= 0 && pairs[i].index < FE_EMOJI_COUNT);
    FE_ASSERT(i == 0 || pairs[i - 1].index < pairs[i].index);
    FE_ASSERT(std::isfinite(pairs[i].score));
    scores.push_back({feEmojis[pairs[i].index], pairs[i].score});
  }
  size_t length = 0;
  uint8_t* again = feEmojiBlobEncode(scores.data(), count, &length);
  FE_ASSERT(again != nullptr);
  std::vector<FeEmojiBlobPair> reread(FE_EMOJI_COUNT);
  FE_ASSERT(feEmojiBlobDecode(again, length, reread.data()) == count);
  for (int i = 0; i < count; i++) {
    FE_ASSERT(reread[i].index == pairs[i].index && reread[i].score == pairs[i].score);
  }
  std::free(again);
  return 0;
}
