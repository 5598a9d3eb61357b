// The key view's side of the pan between the 1-D and the 2-D layout: paused animation groups
// scrubbed by the coordinator's progress, then short settling animations.
#include <cmath>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/layers/Animation.h"

namespace orvala {

using platform::AnimationGroup;
using platform::BasicAnimation;
using platform::Float;
using platform::MediaTimingFunction;
using platform::Point;
using platform::TimingFunctionName;

namespace {

MediaTimingFunction easeOut() { return MediaTimingFunction::functionWithName(TimingFunctionName::EaseOut); }

// Where the layer is shown now. A layer that was never drawn shows its model values, which is
// what its presentation values are then.
Point shownPosition(const platform::Layer& layer) { return layer.presentationValues().position; }

}  // namespace

std::shared_ptr<const platform::Animation> FlexibleKeyboardView::animationFromView(const platform::View& view,
                                                                                   const std::string& keyPath) {
  const auto group =
      std::dynamic_pointer_cast<const AnimationGroup>(view.layer()->animationForKey(GROUP_ANIMATION_KEY));
  if (!group) return nullptr;
  for (const auto& member : group->animations()) {
    const auto* basic = dynamic_cast<const BasicAnimation*>(member.get());
    if (basic && basic->keyPath() == keyPath) return member;
  }
  return nullptr;
}

std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
FlexibleKeyboardView::subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator& /*coordinator*/) {
  std::vector<std::shared_ptr<InteractiveTransitionParticipant>> keys;
  keys.reserve(_keyViewIndex.size());
  for (const KeyEntry& key : _keyViewIndex) keys.push_back(key.button);
  return keys;
}

void FlexibleKeyboardView::interactiveTransitionBegan(InteractiveTransitionCoordinator& /*coordinator*/) {
  // A pan right after a completed one may come before the next map has arrived: the map of the
  // mode just left is in the cache, so build it now rather than morph towards nothing.
  if (!nextLayout_ && !prepareNextLayoutNow()) {
    platform::printLine("transition refused: no layout to go to");
    return;
  }
  _isTransitioning = true;
  _keysForTransition = viewsForInteractiveTransitioning();
  for (const KeyEntry& key : _keyViewIndex) beginKeyMorph(key);
}

void FlexibleKeyboardView::beginKeyMorph(const KeyEntry& key) {
  KeyboardKeyButton& button = *key.button;
  const auto next = nextLayout_->keyItemAtPosition(key.position);
  const auto& current = button.keyItem();
  // The key's cross-fade follows the map it is morphed into, whatever glyph work is still queued.
  button.prepareNextKeyItemNow(next);

  Point target = current ? current->center() : Point{0, 0};
  std::vector<std::shared_ptr<platform::Animation>> members;
  if (next) {
    target = next->center();
    if (current) {
      const Float ratio = next->fontSize / current->fontSize;
      // A placeholder has no font size: it moves without scaling rather than by an infinite ratio.
      if (std::isfinite(ratio) && ratio > 0 && ratio != 1) {
        auto scale = BasicAnimation::animationWithKeyPath("transform.scale");
        scale->setFromValue(Float{1});
        scale->setToValue(ratio);
        members.push_back(scale);
      }
    }
  }
  auto position = BasicAnimation::animationWithKeyPath("position");
  position->setFromValue(button.center());
  position->setToValue(target);
  members.push_back(position);

  auto group = AnimationGroup::animation();
  group->setAnimations(std::move(members));
  group->setDuration(kTransitionGroupDuration);
  group->setAutoreverses(true);
  group->setTimingFunction(easeOut());
  const auto& layer = button.layer();
  layer->addAnimation(group, GROUP_ANIMATION_KEY);
  layer->setTimeOffset(0);
  layer->setSpeed(0);
}

void FlexibleKeyboardView::interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) {
  if (!_isTransitioning) return;
  const double progress = coordinator.completionPercentage() / 100;
  for (const auto& button : _keysForTransition) button->layer()->setTimeOffset(progress);
}

void FlexibleKeyboardView::settleKey(KeyboardKeyButton& button, Point target, bool asGroup) {
  const auto& layer = button.layer();
  const Point shown = shownPosition(*layer);
  layer->removeAllAnimations();
  auto position = BasicAnimation::animationWithKeyPath("position");
  position->setFromValue(shown);
  position->setToValue(target);
  if (asGroup) {
    auto group = AnimationGroup::animation();
    group->setAnimations({position});
    group->setDuration(kSettleDuration);
    group->setTimingFunction(easeOut());
    layer->addAnimation(group, GROUP_ANIMATION_KEY);
  } else {
    position->setDuration(kSettleDuration);
    position->setTimingFunction(easeOut());
    layer->addAnimation(position, GROUP_ANIMATION_KEY);
  }
  layer->setSpeed(1.0);
}

void FlexibleKeyboardView::interactiveTransitionCompleted(InteractiveTransitionCoordinator& coordinator) {
  // Nothing began (the pan was refused): there is no map to make current.
  if (!_isTransitioning || !nextLayout_) {
    interactiveTransitionCanceled(coordinator);
    return;
  }
  _isTransitioning = false;
  for (const KeyEntry& key : _keyViewIndex) {
    const auto next = nextLayout_->keyItemAtPosition(key.position);
    settleKey(*key.button, next ? next->center() : Point{0, 0}, false);
  }
  // The key update lays the keys out on the new map in this same turn, so the settling
  // animations end on the new frames; it also starts preparing the map of the mode just left.
  auto next = std::move(nextLayout_);
  nextLayout_.reset();
  setLayoutMap(std::move(next));
  nextLayout_.reset();
}

void FlexibleKeyboardView::interactiveTransitionCanceled(InteractiveTransitionCoordinator& /*coordinator*/) {
  platform::printLine("transition canceled");
  _isTransitioning = false;
  for (const KeyEntry& key : _keyViewIndex) settleKey(*key.button, key.button->layer()->position(), true);
}

}  // namespace orvala
