#pragma once
// An image view: shows one image placed in its bounds by its content mode. A template image
// (rendering mode AlwaysTemplate) is drawn in the view's tint colour. It takes no touches by
// default. Setting the image, the content mode or a new tint marks it for display. Main thread
// only.

#include <optional>

#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/views/View.h"

namespace platform {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(Rect frame);
  // A view the size of the image at the origin.
  explicit ImageView(std::optional<Image> image);

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  // Shown instead of the image while highlighted, when set.
  const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::optional<Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // The image as drawn now: the highlighted or plain image, tinted when it is a template.
  std::optional<Image> displayedImage() const;
  // Where the image is drawn in the bounds.
  Rect imageRect() const;

  // The image's size (zero without one).
  Size sizeThatFits(Size size) const override;
  // The image's size; none without an image.
  Size intrinsicContentSize() const override;
  void drawRect(GraphicsContext& context, Rect rect) override;
  void tintColorDidChange() override { setNeedsDisplay(); }

 private:
  std::optional<Image> image_;
  std::optional<Image> highlightedImage_;
  bool highlighted_ = false;
};

}  // namespace platform
