#pragma once
// The storyboard "LanguageDownloader": a navigation controller (its initial scene) over the
// language screen, scene "LanguageDownloaderViewController", whose segue "ShowLanguagePreferences"
// shows the scene "LanguagePreferencesViewController". The language screen's scene has the bar's
// back and share buttons and, above the lists, the help text view. Main thread only.

namespace orvala {

// The help text above the language lists.
inline constexpr const char* kLanguageHelpText =
    "Tap an available language to download it; the keyboard offers it as soon as it is installed. Tap an "
    "installed language to choose its layout or turn it off, or swipe it to remove it.";

void registerLanguagePacksStoryboards();

}  // namespace orvala
