#pragma once
// The storyboard "LanguageDownloader": a navigation controller (its initial scene) over the
// language screen, scene "LanguageDownloaderViewController", whose segue "ShowLanguagePreferences"
// shows the scene "LanguagePreferencesViewController". Main thread only.

namespace orvala {

void registerLanguagePacksStoryboards();

}  // namespace orvala
