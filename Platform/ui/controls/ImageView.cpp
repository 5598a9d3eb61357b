/*
 * Draws one of two optional images, placed by the content mode. The highlighted image wins while
 * the flag is on, and the plain one is the fallback. Drawing takes the picture from displayedImage
 * and its place from imageRect, which must make the same choice. Sizing looks at the plain image
 * alone.
 */
#include "Platform/ui/controls/ImageView.h"

#include "Platform/ui/drawing/GraphicsContext.h"

namespace platform {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

// The base is initialised before the member, so the size is read before the image is moved away.
ImageView::ImageView(std::optional<Image> image)
    : View(Rect(Point{}, image ? image->size() : Size{})), image_(std::move(image)) {
  setUserInteractionEnabled(false);
}

void ImageView::setImage(std::optional<Image> image) {
  image_ = std::move(image);
  setNeedsDisplay();
  invalidateIntrinsicContentSize();
}

void ImageView::setHighlightedImage(std::optional<Image> image) {
  highlightedImage_ = std::move(image);
  if (highlighted_) setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  // Without a highlighted image the flag changes nothing on screen, so no redraw is asked for.
  if (highlightedImage_) setNeedsDisplay();
}

std::optional<Image> ImageView::displayedImage() const {
  const std::optional<Image>& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  if (!shown) return std::nullopt;
  if (shown->renderingMode() == ImageRenderingMode::AlwaysTemplate) return shown->tinted(tintColor());
  return shown;
}

Rect ImageView::imageRect() const {
  const std::optional<Image>& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  return rectForContentMode(contentMode(), shown ? shown->size() : Size{}, bounds());
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

Size ImageView::intrinsicContentSize() const {
  // Having no image is reported as no intrinsic metric, unlike sizeThatFits, which answers zero.
  return image_ ? image_->size() : Size{ViewNoIntrinsicMetric, ViewNoIntrinsicMetric};
}

void ImageView::drawRect(GraphicsContext& context, Rect) {
  if (auto shown = displayedImage()) context.drawImage(*shown, imageRect());
}

}  // namespace platform
