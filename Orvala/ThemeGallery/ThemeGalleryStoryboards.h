#pragma once
// The storyboard "IAPStore": a navigation controller (its initial scene) over the theme gallery,
// scene "IAPViewController" (IAPViewController.h), with its grid's look and prototypes: the
// tiles "IAPInstalledThemeCell" and "IAPBuyableThemeCell" and the section header
// "IAPHeaderView" (a title label and an install button, both connected), and a "Back" control
// that sends backButtonAction to the gallery. Main thread only.

namespace orvala {

void registerThemeGalleryStoryboards();

}  // namespace orvala
