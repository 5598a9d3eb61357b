/*
 * Turns the property changes made inside a block into basic animations. animateWithDuration pushes
 * a block on a stack and runs the caller's changes; meanwhile layers report to layerWillChange
 * before each change, and the first report of a layer takes a snapshot of it. Afterwards the
 * snapshots are compared with the model values, and each difference becomes an animation. The
 * animations of a block share one delegate, which counts them down to the completion. The stack is
 * static and has no lock, so all of this must stay on one thread.
 */
#include "Platform/ui/views/ViewAnimation.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layers/Layer.h"

namespace platform {

namespace {

// The key paths a view animation animates.
const char* const kAnimatedKeyPaths[] = {"position",        "bounds",       "opacity",    "transform",
                                         "backgroundColor", "cornerRadius", "borderWidth"};

struct RecordedLayer {
  // Weak, so that recording does not keep alive a layer dropped during the block; such a layer is
  // skipped later.
  std::weak_ptr<Layer> layer;
  LayerValues before;
  LayerValues shown;               // the presentation before the change: where BeginFromCurrentState starts
  std::set<std::string> assigned;  // the key paths set in the block
};

// One running block: the layers it changed, in the order they were first changed.
struct Block {
  std::vector<RecordedLayer> layers;
  // Position of each layer in `layers`, so that a later change finds the first snapshot instead of
  // taking another.
  std::map<const Layer*, std::size_t> index;
  bool suspended = false;
};

// The last entry is the innermost running block. A nested block may make the vector grow, so no
// reference into it may be held while caller code runs.
std::vector<Block>& blocks() {
  static std::vector<Block> stack;
  return stack;
}

// The mask drops the other options: CurveEaseOut, 2 << 16, gives 2, while BeginFromCurrentState
// alone gives 0 and so ease-in-ease-out.
MediaTimingFunction curveOf(ViewAnimationOptions options) {
  switch ((options >> 16) & 3) {
    case 1:
      return MediaTimingFunction::functionWithName(TimingFunctionName::EaseIn);
    case 2:
      return MediaTimingFunction::functionWithName(TimingFunctionName::EaseOut);
    case 3:
      return MediaTimingFunction::functionWithName(TimingFunctionName::Linear);
    default:
      return MediaTimingFunction::functionWithName(TimingFunctionName::EaseInEaseOut);
  }
}

// Calls the completion once every animation of the block has stopped.
class CompletionCounter final : public AnimationDelegate {
 public:
  CompletionCounter(std::size_t count, ViewAnimation::Completion completion)
      : remaining_(count), completion_(std::move(completion)) {}
  // One animation that was cut short makes the result false for the whole block, whatever the
  // others report. The completion is moved out before the call, so it cannot run twice.
  void animationDidStop(const Animation&, bool finished) override {
    allFinished_ = allFinished_ && finished;
    if (remaining_ > 0 && --remaining_ == 0 && completion_) {
      auto completion = std::move(completion_);
      completion(allFinished_);
    }
  }

 private:
  std::size_t remaining_;
  bool allFinished_ = true;
  ViewAnimation::Completion completion_;
};

}  // namespace

// Must run before the model value changes, or `before` would already hold the new value. Layers
// without a view are left out.
void ViewAnimation::layerWillChange(Layer& layer, const char* keyPath) {
  if (blocks().empty() || blocks().back().suspended || !layer.view()) return;
  Block& block = blocks().back();
  auto found = block.index.find(&layer);
  if (found == block.index.end()) {
    found = block.index.emplace(&layer, block.layers.size()).first;
    block.layers.push_back({layer.weak_from_this(), layer.modelValues(), layer.presentationValues(), {}});
  }
  block.layers[found->second].assigned.insert(keyPath);
}

void ViewAnimation::performWithoutAnimation(const Animations& changes) {
  if (blocks().empty()) {
    if (changes) changes();
    return;
  }
  // The old flag is restored rather than cleared, so the end of a nested call does not resume
  // recording inside an outer one.
  const bool was = blocks().back().suspended;
  blocks().back().suspended = true;
  if (changes) changes();
  blocks().back().suspended = was;
}

void ViewAnimation::animateWithDuration(double duration, double delay, ViewAnimationOptions options,
                                        const Animations& animations, Completion completion) {
  blocks().emplace_back();
  if (animations) animations();
  // Taken off the stack before any animation is built, so an enclosing block is on top again from
  // here on.
  Block block = std::move(blocks().back());
  blocks().pop_back();

  struct Planned {
    std::shared_ptr<Layer> layer;
    std::shared_ptr<BasicAnimation> animation;
  };
  std::vector<Planned> planned;
  for (const RecordedLayer& recorded : block.layers) {
    auto layer = recorded.layer.lock();
    if (!layer) continue;
    const LayerValues& shown = recorded.shown;
    for (const char* keyPath : kAnimatedKeyPaths) {
      const auto before = valueForKeyPath(recorded.before, keyPath);
      const auto after = valueForKeyPath(layer->modelValues(), keyPath);
      if (!before || !after) continue;
      // From what is shown, for a value the block set: a running animation towards the same
      // target goes on from where it stands instead of jumping there.
      const bool fromShown =
          (options & ViewAnimationOptionBeginFromCurrentState) && recorded.assigned.count(keyPath) > 0;
      // Say a fade to opacity 1 shows 0.5 and the block sets 1 again: `before` and `after` are
      // both 1, but starting from 0.5 still gives an animation.
      const auto from = fromShown ? valueForKeyPath(shown, keyPath) : before;
      if (!from || *from == *after) continue;
      auto animation = BasicAnimation::animationWithKeyPath(keyPath);
      animation->setFromValue(from);
      animation->setToValue(after);
      animation->setDuration(duration > 0 ? duration : 0);
      animation->setTimingFunction(curveOf(options));
      if (delay > 0) {
        animation->setBeginTime(layer->currentLocalTime() + delay);
        // The model already holds the new value; without the backwards fill it would show during
        // the delay.
        animation->setFillMode(FillMode::Backwards);
      }
      planned.push_back({layer, animation});
    }
  }
  // Written as a negation so that a NaN duration also ends here, along with zero and negative
  // ones.
  if (planned.empty() || !(duration > 0)) {
    // Nothing to show moving: the changes stand, and the completion comes on the next turn.
    if (completion) RunLoop::main().async([completion = std::move(completion)] { completion(true); });
    return;
  }
  // The delegate needs the full count up front, which is why the animations are planned first and
  // added afterwards.
  auto counter = std::make_shared<CompletionCounter>(planned.size(), std::move(completion));
  for (auto& [layer, animation] : planned) {
    animation->setDelegate(counter);
    layer->addAnimation(animation, animation->keyPath());
  }
}

}  // namespace platform
