#pragma once
// One cell of the emoji board's grid: an emoji shown as text, centred, in a label that covers
// the cell; a lone code point is shown in its emoji presentation (with U+FE0F), so symbols with a
// text form are drawn in colour too. The board sets `fontSize` and then `text` for each cell it hands out; only a new
// size changes the font (the system font of that size). Made by the grid with
// std::make_shared; main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/controls/Label.h"
#include "Platform/ui/lists/CollectionViewCell.h"

namespace orvala {

class EmojiCollectionViewCell : public platform::CollectionViewCell {
 public:
  explicit EmojiCollectionViewCell(platform::Rect frame = {});

  const std::optional<std::string>& text() const { return text_; }
  // The emoji the cell stands for (what is typed); absent clears the label.
  void setText(std::optional<std::string> text);
  const std::optional<platform::Float>& fontSize() const { return fontSize_; }
  // A new size sets the label's font; the same size again, or none, changes nothing.
  void setFontSize(std::optional<platform::Float> size);

  // The label covers the cell again after every size change.
  void layoutSubviews() override;
  void didMoveToSuperview() override;

  // The label, for inspection.
  const std::shared_ptr<platform::Label>& label() const { return _label; }

 private:
  void attachLabel();

  std::shared_ptr<platform::Label> _label;
  std::optional<std::string> text_;
  std::optional<platform::Float> fontSize_;
};

}  // namespace orvala
