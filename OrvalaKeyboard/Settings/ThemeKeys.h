#pragma once
// The catalogue of theme keys that the keyboard and the app read from the current theme, with
// the form each is read in. Every built-in default theme defines all of them; a pack theme
// inherits whatever it lacks from the default theme.
//
// Some readers choose between two keys by a state of their own: a long-press menu glyph uses
// "fontThick" or "font" and the highlighted or normal menu colours; pale buttons use the "...Pale"
// button images; the shift key shows "shiftNormal" (normal, lower), "shiftLock" (caps lock) or
// "shiftOn" (shift, auto-shift).

#include <array>

namespace orvala {

enum class ThemeValueKind { Colour, Image, Font, Text, ContentTint };

struct ThemeKey {
  const char* key;
  ThemeValueKind kind;
};

inline constexpr std::array<ThemeKey, 35> kThemeKeysRead = {{
    {"candidateNormalTextColour", ThemeValueKind::Colour},
    {"candidateNormalBackgroundColour", ThemeValueKind::Colour},
    {"candidateHighlightedTextColour", ThemeValueKind::Colour},
    {"candidateHighlightedBackgroundColour", ThemeValueKind::Colour},
    {"candidateFadedTextColour", ThemeValueKind::Colour},
    {"candidateFadedBackgroundColour", ThemeValueKind::Colour},
    {"candidateOriginalEntryTextColour", ThemeValueKind::Colour},
    {"candidateOriginalEntryBackgroundColour", ThemeValueKind::Colour},
    {"secondaryButtonColour", ThemeValueKind::Colour},
    {"secondaryButtonTintColour", ThemeValueKind::Colour},
    {"secondaryButtonNormalTitleColour", ThemeValueKind::Colour},
    {"keyTextColour", ThemeValueKind::Colour},
    {"menuColourNormal", ThemeValueKind::Colour},
    {"menuColourHighlighted", ThemeValueKind::Colour},
    {"menuFontColourNormal", ThemeValueKind::Colour},
    {"menuFontColourHighlighted", ThemeValueKind::Colour},
    {"menuDropShadowColour", ThemeValueKind::Colour},
    {"backgroundImage", ThemeValueKind::Image},
    {"keyboardButtonImage", ThemeValueKind::Image},
    {"keyboardHighlightedButtonImage", ThemeValueKind::Image},
    {"keyboardButtonImagePale", ThemeValueKind::Image},
    {"keyboardHighlightedButtonImagePale", ThemeValueKind::Image},
    {"backspaceNormal", ThemeValueKind::Image},
    {"returnNormal", ThemeValueKind::Image},
    {"globeThick", ThemeValueKind::Image},
    {"shiftNormal", ThemeValueKind::Image},
    {"shiftOn", ThemeValueKind::Image},
    {"shiftLock", ThemeValueKind::Image},
    {"undo", ThemeValueKind::Image},
    {"thumbnailImage", ThemeValueKind::Image},
    {"previewImage", ThemeValueKind::Image},
    {"font", ThemeValueKind::Font},
    {"fontThick", ThemeValueKind::Font},
    {"fullName", ThemeValueKind::Text},
    {"preferredContentTint", ThemeValueKind::ContentTint},
}};

}  // namespace orvala
