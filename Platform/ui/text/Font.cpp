#include "Platform/ui/text/Font.h"

#include "Platform/ui/text/Typesetter.h"

namespace platform {

// The installed face a font sets its text in.
struct FontFace {
  std::string postScriptName;
};

std::optional<Font> Font::withName(const std::string& name, Float size) {
  auto installed = typesetter::installedFaceName(name);
  if (!installed) return std::nullopt;
  return Font(name, size, std::make_shared<FontFace>(FontFace{*installed}));
}

Font Font::systemFontOfSize(Float size) {
  // Ends the process when the system face is missing, so no empty result is needed here.
  const std::string& name = typesetter::systemFaceName();
  return Font(name, size, std::make_shared<FontFace>(FontFace{name}));
}

Float Font::lineHeight() const { return typesetter::lineHeight(face_->postScriptName, size_); }

Float Font::widthOfText(std::string_view text) const {
  return typesetter::widthOfLine(face_->postScriptName, size_, text);
}

Rect Font::boundingRectWithSize(std::string_view text, Size) const {
  return Rect(0, 0, widthOfText(text), lineHeight());
}

}  // namespace platform
