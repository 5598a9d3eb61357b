#pragma once
// The app's storyboards, by the names the screens open them with. registerAppStoryboards()
// registers the shell's own and those of the app's other subsystems:
//
//   "MainView"            MainViewController (the initial screen)
//   "SetupEnableView"     SetupEnableViewController
//   "OtherSettings"       a navigation controller over OtherSettingsViewController
//   "PrivacySettings"     a navigation controller over PrivacySettingsViewController
//   "LanguageDownloader"  the language screens (Orvala/LanguagePacks/LanguagePacksStoryboards.h)
//   "IAPStore"            the theme gallery (Orvala/ThemeGallery/ThemeGalleryStoryboards.h)
//
// The main screen presents the initial controller of the last four, which must be a navigation
// controller. Main thread only.

namespace orvala {

inline constexpr const char* kMainViewStoryboard = "MainView";
inline constexpr const char* kSetupEnableStoryboard = "SetupEnableView";
inline constexpr const char* kOtherSettingsStoryboard = "OtherSettings";
inline constexpr const char* kPrivacySettingsStoryboard = "PrivacySettings";
inline constexpr const char* kLanguageDownloaderStoryboard = "LanguageDownloader";
inline constexpr const char* kThemeGalleryStoryboard = "IAPStore";

void registerShellStoryboards();
// The shell's storyboards and those of the other subsystems in the build.
void registerAppStoryboards();

}  // namespace orvala
