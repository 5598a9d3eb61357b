/*
 * Evaluates animations by writing their current values over a set of layer values.
 * Animation::apply turns the parent's time into an eased fraction and a cycle number, and
 * applyProgress does the rest: a basic animation reads the value below it, interpolates and writes
 * back by key path, while a group turns the fraction into a time and applies its members at it.
 * Since each animation reads what earlier ones left in the same values, the order of application
 * decides the result. Parts of a transform have no field of their own, so they are taken out of
 * the matrix and the matrix is rebuilt.
 */
#include "Platform/ui/layers/Animation.h"

#include <cmath>

#include "Platform/ui/layers/Layer.h"

namespace platform {

namespace {

// A transform read as scale, then rotation, then translation (no shear).
struct TransformParts {
  // These five numbers cannot hold a shear, so writing any part of a sheared transform back drops
  // the shear.
  Float scaleX = 1, scaleY = 1, rotation = 0, translationX = 0, translationY = 0;

  static TransformParts of(const AffineTransform& t) {
    TransformParts parts;
    // The x scale is a length and never negative, so a mirror shows up in the sign of scaleY: a
    // transform with a = -1 and d = 1 reads as scaleX 1, scaleY -1 and a rotation of π.
    parts.scaleX = std::hypot(t.a, t.b);
    // The angle read lies between -π and π, so whole turns are lost once a rotation is in the
    // matrix. With a zero x scale there is no direction to read and nothing to divide by, hence
    // the separate cases here and for scaleY.
    parts.rotation = parts.scaleX == 0 ? 0 : std::atan2(t.b, t.a);
    parts.scaleY = parts.scaleX == 0 ? std::hypot(t.c, t.d) : (t.a * t.d - t.b * t.c) / parts.scaleX;
    parts.translationX = t.tx;
    parts.translationY = t.ty;
    return parts;
  }

  AffineTransform transform() const {
    return AffineTransform::scale(scaleX, scaleY)
        .concat(AffineTransform::rotation(rotation))
        .concat(AffineTransform::translation(translationX, translationY));
  }
};

// `t` is not clamped: cumulative animations pass values above 1, and lerp(0, 10, 2.5) has to give
// 25.
Float lerp(Float a, Float b, double t) { return a + (b - a) * t; }

Color lerpColor(const Color& from, const Color& to, double t) {
  // A colour that yields no RGBA takes part as a default RGBA. The channels move independently and
  // are not weighted by alpha.
  const RGBA a = from.getRGBA().value_or(RGBA{});
  const RGBA b = to.getRGBA().value_or(RGBA{});
  return Color::fromRGBA(lerp(a.red, b.red, t), lerp(a.green, b.green, t), lerp(a.blue, b.blue, t),
                         lerp(a.alpha, b.alpha, t));
}

// Reads or writes one Float part of the transform.
Float* transformPart(TransformParts& parts, const std::string& keyPath) {
  // The pointer leads into `parts`, not into a layer's transform, so a write counts only after the
  // matrix is rebuilt. "transform.scale" is left to the callers because it covers two fields.
  if (keyPath == "transform.scale.x") return &parts.scaleX;
  if (keyPath == "transform.scale.y") return &parts.scaleY;
  if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation") return &parts.rotation;
  if (keyPath == "transform.translation.x") return &parts.translationX;
  if (keyPath == "transform.translation.y") return &parts.translationY;
  return nullptr;
}

// Returns the field itself, so that reading and writing share one table of names; the pointer is
// good only as long as `values` lives.
Float* floatField(LayerValues& values, const std::string& keyPath) {
  if (keyPath == "position.x") return &values.position.x;
  if (keyPath == "position.y") return &values.position.y;
  if (keyPath == "opacity") return &values.opacity;
  if (keyPath == "cornerRadius") return &values.cornerRadius;
  if (keyPath == "borderWidth") return &values.borderWidth;
  if (keyPath == "shadowOpacity") return &values.shadowOpacity;
  if (keyPath == "shadowRadius") return &values.shadowRadius;
  return nullptr;
}

Color* colorField(LayerValues& values, const std::string& keyPath) {
  if (keyPath == "backgroundColor") return &values.backgroundColor;
  if (keyPath == "borderColor") return &values.borderColor;
  if (keyPath == "shadowColor") return &values.shadowColor;
  return nullptr;
}

// The held type must be exactly the field's; otherwise the field keeps its value and the caller
// gets false.
template <typename T>
bool assign(T& field, const AnimationValue& value) {
  if (const T* v = std::get_if<T>(&value)) {
    field = *v;
    return true;
  }
  return false;
}

}  // namespace

std::optional<AnimationValue> valueForKeyPath(const LayerValues& values, const std::string& keyPath) {
  // The field lookups need a mutable object, so they get a copy, which is only read.
  LayerValues copy = values;
  if (Float* f = floatField(copy, keyPath)) return AnimationValue(*f);
  if (Color* c = colorField(copy, keyPath)) return AnimationValue(*c);
  if (keyPath == "position") return AnimationValue(values.position);
  if (keyPath == "anchorPoint") return AnimationValue(values.anchorPoint);
  if (keyPath == "bounds") return AnimationValue(values.bounds);
  if (keyPath == "bounds.size") return AnimationValue(values.bounds.size);
  if (keyPath == "bounds.origin") return AnimationValue(values.bounds.origin);
  if (keyPath == "transform") return AnimationValue(values.transform);
  TransformParts parts = TransformParts::of(values.transform);
  // One number stands for both axes: a transform scaled 2 × 3 reads as 2, and writing that 2 back
  // makes both scales 2.
  if (keyPath == "transform.scale") return AnimationValue(parts.scaleX);
  if (Float* part = transformPart(parts, keyPath)) return AnimationValue(*part);
  return std::nullopt;
}

bool setValueForKeyPath(LayerValues& values, const std::string& keyPath, const AnimationValue& value) {
  if (Float* f = floatField(values, keyPath)) return assign(*f, value);
  if (Color* c = colorField(values, keyPath)) return assign(*c, value);
  if (keyPath == "position") return assign(values.position, value);
  if (keyPath == "anchorPoint") return assign(values.anchorPoint, value);
  if (keyPath == "bounds") return assign(values.bounds, value);
  if (keyPath == "bounds.size") return assign(values.bounds.size, value);
  if (keyPath == "bounds.origin") return assign(values.bounds.origin, value);
  if (keyPath == "transform") return assign(values.transform, value);
  // All parts are read first so that the ones not named go back unchanged. The matrix is stored
  // only after the type check, so a false return leaves `values` untouched.
  TransformParts parts = TransformParts::of(values.transform);
  const Float* number = std::get_if<Float>(&value);
  if (keyPath == "transform.scale") {
    if (!number) return false;
    parts.scaleX = parts.scaleY = *number;
  } else if (Float* part = transformPart(parts, keyPath)) {
    if (!number) return false;
    *part = *number;
  } else {
    return false;
  }
  values.transform = parts.transform();
  return true;
}

std::optional<AnimationValue> interpolate(const AnimationValue& from, const AnimationValue& to, double t) {
  // Must precede the visit, where std::get would throw if `to` held another type.
  if (from.index() != to.index()) return std::nullopt;
  return std::visit(
      [&](const auto& a) -> AnimationValue {
        using T = std::decay_t<decltype(a)>;
        const T& b = std::get<T>(to);
        if constexpr (std::is_same_v<T, Float>) {
          return lerp(a, b, t);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
        } else if constexpr (std::is_same_v<T, Rect>) {
          return Rect(lerp(a.origin.x, b.origin.x, t), lerp(a.origin.y, b.origin.y, t),
                      lerp(a.size.width, b.size.width, t), lerp(a.size.height, b.size.height, t));
        } else if constexpr (std::is_same_v<T, Color>) {
          return lerpColor(a, b, t);
        } else {
          // The matrix is blended entry by entry, not as a turn: halfway from the identity to a
          // rotation by π, a and d are about 0 and the layer collapses to a point. The key path
          // "transform.rotation.z" blends the angle instead.
          return AffineTransform{lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
                                 lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
        }
      },
      from);
}

MediaTiming Animation::effectiveTiming(double defaultDuration) const {
  MediaTiming timing = timing_;
  // Written as a negation so that a negative or NaN duration gets the default as well as 0.
  if (!(timing.duration > 0)) timing.duration = defaultDuration;
  return timing;
}

void Animation::apply(double parentTime, double defaultDuration, LayerValues& values, bool insideGroup) const {
  MediaTiming timing = effectiveTiming(defaultDuration);
  // Overrides the member's own fill mode on the local copy of the timing; without it a member
  // would show nothing before its begin or after its end while the group still runs.
  if (insideGroup) timing.fillMode = FillMode::Both;
  const ActiveState state = activeStateAt(localTimeFromParent(parentTime, timing), timing);
  if (!state.showsValue) return;
  // Passes on the effective duration, not the stored one, since a group multiplies by it to get
  // its members' time.
  applyProgress(timingFunction_.valueAt(state.fraction), state.iteration, timing.duration, values);
}

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(std::string keyPath) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<BasicAnimation>(new BasicAnimation(std::move(keyPath)));
}

// The key path, values and timing are duplicated, but the delegate is shared with the original.
std::shared_ptr<Animation> BasicAnimation::copy() const {
  return std::shared_ptr<BasicAnimation>(new BasicAnimation(*this));
}

bool BasicAnimation::isValid() const {
  // Default values serve only to learn which type the key path takes. Absent from and to values
  // pass, because the value below stands in for them.
  const std::optional<AnimationValue> current = valueForKeyPath(LayerValues{}, keyPath_);
  if (!current) return false;
  for (const auto& value : {fromValue_, toValue_}) {
    if (value && value->index() != current->index()) return false;
  }
  return true;
}

void BasicAnimation::applyProgress(double progress, long iteration, double, LayerValues& values) const {
  // Read before anything is written. With an opacity of 1 below, a from-value of 0 and no
  // to-value, the animation fades from 0 to 1.
  const std::optional<AnimationValue> below = valueForKeyPath(values, keyPath_);
  if (!below) return;
  const AnimationValue& from = fromValue_ ? *fromValue_ : *below;
  const AnimationValue& to = toValue_ ? *toValue_ : *below;
  // Going from 0 to 2π, halfway through iteration 2, gives t = 2.5 and an angle of 5π, so the turn
  // goes on where the last cycle ended.
  const double t = cumulative_ ? static_cast<double>(iteration) + progress : progress;
  if (auto value = interpolate(from, to, t)) setValueForKeyPath(values, keyPath_, *value);
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
  auto group = std::shared_ptr<AnimationGroup>(new AnimationGroup(*this));
  // The copied vector still points at the original's members; each is replaced by its own copy,
  // nested groups included, so later changes to the original members do not reach this group.
  for (auto& member : group->animations_) {
    if (member) member = member->copy();
  }
  return group;
}

std::vector<std::string> AnimationGroup::keyPaths() const {
  std::vector<std::string> paths;
  for (const auto& member : animations_) {
    if (!member) continue;
    // Paths come in member order and repeat when several members change the same one.
    for (auto& path : member->keyPaths()) paths.push_back(std::move(path));
  }
  return paths;
}

bool AnimationGroup::isValid() const {
  for (const auto& member : animations_) {
    // A null member makes the group invalid, although copying and applying pass over it. A group
    // without members is valid.
    if (!member || !member->isValid()) return false;
  }
  return true;
}

void AnimationGroup::applyProgress(double progress, long, double duration, LayerValues& values) const {
  // Time within the current cycle; the iteration is ignored, so members start over with each
  // repeat. In a 2 s group at progress 0.25 members see 0.5 s: one lasting 0.5 s is at its end,
  // and one with no duration of its own gets 2 s and is a quarter through.
  const double groupTime = progress * duration;
  for (const auto& member : animations_) {
    if (member) member->apply(groupTime, duration, values, /*insideGroup=*/true);
  }
}

}  // namespace platform
