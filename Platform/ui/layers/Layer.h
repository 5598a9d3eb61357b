#pragma once
// Layers: the retained tree of rectangles that the drawing paints (Platform/render). Every view
// has one layer (its `layer()`), and free layers can be added anywhere in the tree as sublayers
// or masks. A layer is data: its values say what to paint; nothing here draws pixels.
//
// Contract:
// - Main thread only.
// - A layer owns its sublayers and its mask (shared pointers); it points up to its superlayer
//   without owning it. A layer is in at most one superlayer; adding it elsewhere moves it.
// - Geometry: `bounds` is the layer's own coordinate space; `position` is where the
//   `anchorPoint` (in unit coordinates of the bounds, (0.5, 0.5) the centre) sits in the
//   superlayer; `transform` turns the layer about its anchor point. `frame` is derived: the
//   smallest upright rectangle holding the transformed bounds in superlayer coordinates.
// - Model and presentation: the setters change the model values. The drawing reads
//   `presentationValues()`, the values at the current time: the model values with the layer's
//   animations applied (Animation.h) at the layer's local time (LayerTiming.h).
// - Animations: see addAnimation. Stops are told to an animation's delegate on the main queue.
// - Bad input (NaN or infinite coordinates, negative sizes, opacity outside 0...1) is logged
//   through Log.h and replaced (NaN by 0, a negative size by its absolute value, opacity clamped).
// - A layer that backs a view tells the view when its bounds' size changes, so the view's layout
//   rules hold whichever of the two is set.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layout/AffineTransform.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/AttributedString.h"

namespace platform {

class GraphicsContext;
class Timer;
class View;

// The values of a layer that the drawing reads and a timing model can animate.
struct LayerValues {
  Point position;
  Rect bounds;
  Point anchorPoint{0.5, 0.5};
  AffineTransform transform;
  Float opacity = 1;
  bool hidden = false;
  bool masksToBounds = false;
  Color backgroundColor;  // transparent: nothing painted
  Float cornerRadius = 0;
  Float borderWidth = 0;
  Color borderColor = Color::fromRGBA(0, 0, 0, 1);
  Color shadowColor = Color::fromRGBA(0, 0, 0, 1);
  Float shadowOpacity = 0;  // 0: no shadow
  Size shadowOffset{0, -3};
  Float shadowRadius = 3;
  std::optional<Path> shadowPath;
  friend bool operator==(const LayerValues&, const LayerValues&) = default;
};

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer();
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }
  // A new free layer of kind `T` with the model values and contents scale of `source` (not its
  // sublayers, mask or view).
  template <class T = Layer>
  static std::shared_ptr<T> makeFromLayer(const Layer& source) {
    auto layer = std::make_shared<T>();
    layer->model_ = source.model_;
    layer->contentsScale_ = source.contentsScale_;
    return layer;
  }

  // Tree.
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(std::shared_ptr<Layer> layer);
  // The view (layer) ends up at `index`, counted without it when it is already here; an index
  // past the end appends.
  void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
  // When `sibling` is not a sublayer of this layer, the layer is appended and the call logged.
  void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
  void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
  void removeFromSuperlayer();
  // The layer that masks this one: only where the mask's pixels are opaque does this layer
  // show. The mask is laid out in this layer's coordinates and is not a sublayer.
  const std::shared_ptr<Layer>& mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> mask);

  // The view this layer backs, or nullptr for a free layer.
  View* view() const { return view_; }

  // Geometry (model values).
  Point position() const { return model_.position; }
  void setPosition(Point position);
  Rect bounds() const { return model_.bounds; }
  void setBounds(Rect bounds);
  Point anchorPoint() const { return model_.anchorPoint; }
  void setAnchorPoint(Point anchorPoint);
  const AffineTransform& transform() const { return model_.transform; }
  void setTransform(const AffineTransform& transform);
  Rect frame() const;
  // Sets the bounds' size to the frame's and the position to the frame's anchor point, as if the
  // transform were the identity (with a transform set, `frame()` then reads back differently).
  void setFrame(Rect frame);

  // Appearance (model values).
  Float opacity() const { return model_.opacity; }
  void setOpacity(Float opacity);
  bool isHidden() const { return model_.hidden; }
  void setHidden(bool hidden);
  bool masksToBounds() const { return model_.masksToBounds; }
  void setMasksToBounds(bool masks);
  // Points of blur applied to what is painted under the layer before the layer itself (a
  // visual-effect view's backdrop); 0: none. Not animated.
  Float backdropBlurRadius() const { return backdropBlurRadius_; }
  void setBackdropBlurRadius(Float radius) { backdropBlurRadius_ = radius; }
  const Color& backgroundColor() const { return model_.backgroundColor; }
  void setBackgroundColor(const Color& color);
  Float cornerRadius() const { return model_.cornerRadius; }
  void setCornerRadius(Float radius);
  Float borderWidth() const { return model_.borderWidth; }
  void setBorderWidth(Float width);
  const Color& borderColor() const { return model_.borderColor; }
  void setBorderColor(const Color& color);
  const Color& shadowColor() const { return model_.shadowColor; }
  void setShadowColor(const Color& color);
  Float shadowOpacity() const { return model_.shadowOpacity; }
  void setShadowOpacity(Float opacity);
  Size shadowOffset() const { return model_.shadowOffset; }
  void setShadowOffset(Size offset);
  Float shadowRadius() const { return model_.shadowRadius; }
  void setShadowRadius(Float radius);
  const std::optional<Path>& shadowPath() const { return model_.shadowPath; }
  void setShadowPath(std::optional<Path> path);
  // Scale of the layer's backing pixels (the screen's scale); text layers draw at it.
  Float contentsScale() const { return contentsScale_; }
  void setContentsScale(Float scale);

  const LayerValues& modelValues() const { return model_; }
  // The values at the current time, which the drawing paints.
  LayerValues presentationValues() const;
  // The values at the layer's local time `time`.
  LayerValues presentationValuesAtLocalTime(double time) const;

  // The layer's clock: its local time runs from its superlayer's (the uptime, for a layer with
  // none) through these (LayerTiming.h). Speed 0 stops it; its time offset then picks the moment
  // shown. A change reschedules the ends of the animations of this layer and its sublayers.
  const MediaTiming& timing() const { return timing_; }
  void setBeginTime(double time);
  void setSpeed(double speed);
  void setTimeOffset(double offset);
  // The layer's local time now.
  double currentLocalTime() const;
  // `time` of this layer's clock in `layer`'s clock (nullptr: the uptime), and back.
  double convertTimeToLayer(double time, const Layer* layer) const;
  double convertTimeFromLayer(double time, const Layer* layer) const;

  // Animations. A copy of `animation` is added under `key` (an empty key gets a unique one);
  // adding under a key in use replaces that animation, whose delegate hears finished = false. An
  // animation with begin time 0 begins at the layer's local time when the main loop's current
  // turn ends (Transaction::flush fixes it at once); until then it shows nothing. An animation
  // that has ended is removed unless it is not removed on completion, and its delegate hears
  // finished = true. An animation of unknown key paths or wrongly typed values is logged and
  // not added.
  void addAnimation(const std::shared_ptr<Animation>& animation, std::string key);
  std::shared_ptr<const Animation> animationForKey(std::string_view key) const;
  // In the order they were added.
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(std::string_view key);
  void removeAllAnimations();

  // Content: set when the layer's own content must be drawn again (a view's drawRect).
  void setNeedsDisplay() { needsDisplay_ = true; }
  bool needsDisplay() const { return needsDisplay_; }
  // Draws the layer's own content (not its background, border or sublayers) in its bounds'
  // coordinates: the backing view's drawRect, nothing for a free layer. Clears needsDisplay.
  virtual void drawInContext(GraphicsContext& context);

  // Coordinate conversion between two layers of one tree (either may be an ancestor).
  // A point of a layer in another tree, or through a singular transform, comes back unchanged
  // and is logged.
  Point convertPointToLayer(Point point, const Layer* layer) const;
  Point convertPointFromLayer(Point point, const Layer* layer) const;
  Rect convertRectToLayer(Rect rect, const Layer* layer) const;
  Rect convertRectFromLayer(Rect rect, const Layer* layer) const;
  // The transform from this layer's coordinates to its superlayer's.
  AffineTransform transformToSuperlayer() const;
  // True when `point` (in this layer's coordinates) lies in its bounds.
  bool containsPoint(Point point) const { return model_.bounds.contains(point); }

 private:
  friend class View;
  void insertAt(std::shared_ptr<Layer> layer, std::size_t index);

  struct AttachedAnimation {
    std::string key;
    std::shared_ptr<Animation> animation;
    bool committed = false;
    std::shared_ptr<Timer> endTimer;
    bool ended = false;  // told its delegate it finished (kept when not removed on completion)
  };
  friend class Transaction;
  friend class ViewAnimation;
  // Records the model values before a change of `keyPath` inside a view animation block.
  void willChangeModel(const char* keyPath);
  void commitAnimations(double now);
  void scheduleEnds();
  void scheduleEnd(AttachedAnimation& entry);
  void animationMayHaveEnded(const Animation* animation);
  void stopAnimation(AttachedAnimation entry, bool finished);

  Float backdropBlurRadius_ = 0;
  LayerValues model_;
  MediaTiming timing_;
  std::vector<AttachedAnimation> animations_;
  Float contentsScale_ = 1;
  bool needsDisplay_ = false;
  std::weak_ptr<Layer> superlayer_;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::shared_ptr<Layer> mask_;
  View* view_ = nullptr;
};

enum class LineCapStyle { Butt, Round, Square };
enum class FillRule { NonZero, EvenOdd };

// A layer that fills and strokes a path (in its own coordinates).
class ShapeLayer : public Layer {
 public:
  static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }

  const std::optional<Path>& path() const { return path_; }
  void setPath(std::optional<Path> path) { path_ = std::move(path); }
  // Nothing: not filled (the default fill is opaque black).
  const std::optional<Color>& fillColor() const { return fillColor_; }
  void setFillColor(std::optional<Color> color) { fillColor_ = color; }
  // Nothing: not stroked (the default).
  const std::optional<Color>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<Color> color) { strokeColor_ = color; }
  Float lineWidth() const { return lineWidth_; }
  void setLineWidth(Float width);
  FillRule fillRule() const { return fillRule_; }
  void setFillRule(FillRule rule) { fillRule_ = rule; }

 private:
  std::optional<Path> path_;
  std::optional<Color> fillColor_ = Color::fromRGBA(0, 0, 0, 1);
  std::optional<Color> strokeColor_;
  Float lineWidth_ = 1;
  FillRule fillRule_ = FillRule::NonZero;
};

// A linear gradient across the bounds, from startPoint to endPoint in unit coordinates of the
// bounds ((0, 0) top left). Locations (0...1, one per colour) default to even spacing.
class GradientLayer : public Layer {
 public:
  static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }

  const std::vector<Color>& colors() const { return colors_; }
  void setColors(std::vector<Color> colors) { colors_ = std::move(colors); }
  // Locations given for a different number of colours are ignored (even spacing) and logged.
  const std::optional<std::vector<Float>>& locations() const { return locations_; }
  void setLocations(std::optional<std::vector<Float>> locations);
  // The stops the drawing uses: one location per colour, from `locations` or evenly spaced.
  std::vector<Float> effectiveLocations() const;
  Point startPoint() const { return startPoint_; }
  void setStartPoint(Point p) { startPoint_ = p; }
  Point endPoint() const { return endPoint_; }
  void setEndPoint(Point p) { endPoint_ = p; }

 private:
  std::vector<Color> colors_;
  std::optional<std::vector<Float>> locations_;
  Point startPoint_{0.5, 0};
  Point endPoint_{0.5, 1};
};

enum class TextLayerTruncation { None, Start, End, Middle };

// A layer that shows a text in its bounds, top-aligned.
class TextLayer : public Layer {
 public:
  static std::shared_ptr<TextLayer> make() { return std::make_shared<TextLayer>(); }

  // Runs without a font or colour take the layer's font and foreground colour.
  const AttributedString& string() const { return string_; }
  void setString(std::string text) { string_ = AttributedString(std::move(text)); }
  void setAttributedString(AttributedString text) { string_ = std::move(text); }
  // The font family and size; the size applies to runs without a font of their own.
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  Float fontSize() const { return font_.pointSize(); }
  void setFontSize(Float size);
  const Color& foregroundColor() const { return foregroundColor_; }
  void setForegroundColor(const Color& color) { foregroundColor_ = color; }
  TextAlignment alignmentMode() const { return alignmentMode_; }
  void setAlignmentMode(TextAlignment alignment) { alignmentMode_ = alignment; }
  bool isWrapped() const { return wrapped_; }
  void setWrapped(bool wrapped) { wrapped_ = wrapped; }
  TextLayerTruncation truncationMode() const { return truncationMode_; }
  void setTruncationMode(TextLayerTruncation mode) { truncationMode_ = mode; }

 private:
  AttributedString string_;
  Font font_ = Font::systemFontOfSize(36);
  Color foregroundColor_ = Color::fromRGBA(1, 1, 1, 1);
  TextAlignment alignmentMode_ = TextAlignment::Natural;
  bool wrapped_ = false;
  TextLayerTruncation truncationMode_ = TextLayerTruncation::None;
};

}  // namespace platform
