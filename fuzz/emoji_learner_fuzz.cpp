// Fuzzes the emoji learner's queries with arbitrary user text: whatever the text, the full-text
// match must run (a query-syntax error is fatal in the engine) and answer finite ranks.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target emoji_learner_fuzz
//   build/fuzz/fuzz/emoji_learner_fuzz -max_total_time=60 fuzz/corpus/emoji_learner
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/util.h"

namespace {

FeEmojiLearner* sharedLearner() {
  static FeEmojiLearner* learner = [] {
    int err = 0;
    FeEmojiLearner* made = feEmojiLearnerCreate(":memory:", 50, &err);
    FE_ASSERT(made != nullptr);
    const char* contexts[] = {"the cat sat", "a big dog", "pizza party tonight", "NEAR the OR", "b* and \"quotes\""};
    for (int i = 0; i < 5; i++) {
      feEmojiLearnerLearn(made, contexts[i], feEmojis[i * 100]);
    }
    return made;
  }();
  return learner;
}

void check(FeScoredEmojiGroup* group) {
  for (int i = 0; i < group->count; i++) {
    FE_ASSERT(std::isfinite(group->items[i].score));
  }
  feScoredEmojiGroupFree(&group);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // up to the first zero byte, as the engine receives text
  FeEmojiLearner* learner = sharedLearner();
  check(feEmojiLearnerQueryBag(learner, text.c_str(), 5));
  check(feEmojiLearnerQueryTfIdf(learner, text.c_str(), 5));
  return 0;
}
