#pragma once
// One placed key of a key map: the key of the definition, its frame in the key map's
// coordinates (origin at the key area's top left, y downwards) and its label's font size.
// A plain value.

#include <string>

#include "OrvalaKeyboard/Languages/KeyboardItem.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

struct KeyboardKeyItem {
  KeyboardKeyItem(KeyboardItem glyphModel, platform::Rect frame, platform::Float fontSize)
      : glyphModel(std::move(glyphModel)), fontSize(fontSize), frame(frame) {}

  KeyboardItem glyphModel;
  platform::Float fontSize = 0;
  platform::Rect frame;

  platform::Point center() const {
    return platform::Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  }
  // The display glyphs the definition's key was built with (case mapped with the language's
  // locale then); the key map never changes case.
  const std::string& lowercase() const { return glyphModel.lowercase; }
  const std::string& uppercase() const { return glyphModel.uppercase; }
  const std::string& description() const { return uppercase(); }
};

}  // namespace orvala
