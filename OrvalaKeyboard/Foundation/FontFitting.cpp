#include "OrvalaKeyboard/Foundation/FontFitting.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/text/Font.h"

namespace orvala {
namespace {

constexpr platform::Float kSmallestSize = 11;

// The installed font to measure with: the named one, else the system font.
std::string resolvedFontName(const std::string& name, platform::Float size) {
  if (platform::Font::withName(name, size)) return name;
  platform::systemLog("fontSizeForTextWithSize: no font named \"" + name + "\", measuring with the system font");
  return platform::Font::systemFontOfSize(size).fontName();
}

}  // namespace

platform::Float fontSizeForTextWithSize(platform::Size size, std::int64_t count, const std::string& fontName,
                                        platform::Float startSize) {
  const std::string text(count > 0 ? static_cast<std::size_t>(count) : 0, 'W');
  if (!(startSize > kSmallestSize)) return kSmallestSize;
  const std::string name = resolvedFontName(fontName, startSize);
  platform::Float s = startSize;
  for (;;) {
    const platform::Rect measured = platform::Font::withName(name, s)->boundingRectWithSize(text, size);
    if (size.width < measured.size.width) {
      s -= 1;
      if (!(s > kSmallestSize)) return kSmallestSize;
    } else {
      return s;
    }
  }
}

}  // namespace orvala
