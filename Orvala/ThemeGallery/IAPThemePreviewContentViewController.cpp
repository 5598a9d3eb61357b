/*
 * Shows one theme's picture and, on request, a veil with a checkmark over it. Loading the view
 * either takes the preview already held by the theme or starts a fetch, whose result travels from
 * the session's queue to the main queue, then to the theme and last to the page. Marking the page
 * selected can itself load the view, so the theme and the data source have to be set before that.
 */
#include "Orvala/ThemeGallery/IAPThemePreviewContentViewController.h"

#include <span>

#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/network/URLSession.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

namespace {

constexpr double kFadeDuration = 0.2;
constexpr platform::Float kCheckmarkSide = 60;

// No data gives no picture. The span only views the string's bytes, so the string must live until
// decoding returns.
std::optional<platform::Image> decodePicture(const std::optional<std::string>& data) {
  if (!data) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data->data());
  return platform::Image::fromData(std::span<const std::uint8_t>(bytes, data->size()));
}

}  // namespace

// These views keep the members non-null before loading; viewDidLoad replaces the picture view and
// the first showSelectionIndicator the checkmark view.
IAPThemePreviewContentViewController::IAPThemePreviewContentViewController()
    : previewImageView_(std::make_shared<platform::ImageView>()),
      selectedImageView_(std::make_shared<platform::ImageView>()),
      activityIndicator_(std::make_shared<platform::ActivityIndicator>(platform::ActivityIndicatorStyle::WhiteLarge)) {}

void IAPThemePreviewContentViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  const auto& root = view();
  previewImageView_ = std::make_shared<platform::ImageView>(root->bounds());
  previewImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
  if (themePreviewContent_ && themePreviewContent_->preview())
    previewImageView_->setImage(themePreviewContent_->preview());
  else
    loadRemotePreview(themePreviewContent_);
  root->addSubview(previewImageView_);
  activityIndicator_->setCenter(root->center());
  activityIndicator_->setHidesWhenStopped(true);
  root->addSubview(activityIndicator_);
  // Set last, so a veil requested after loading fades in unless the flag is turned off again.
  shouldAnimate_ = true;
}

void IAPThemePreviewContentViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  const platform::Rect bounds = view()->bounds();
  previewImageView_->setFrame(bounds);
  activityIndicator_->setFrame(bounds);
  // The veil fills the page from its origin, so the picture's centre serves as the checkmark's
  // centre too: (160, 240) on a 320 by 480 page.
  selectedImageView_->setCenter(previewImageView_->center());
}

void IAPThemePreviewContentViewController::loadRemotePreview(const std::shared_ptr<SelectableTheme>& theme) {
  auto buyable = std::dynamic_pointer_cast<BuyableTheme>(theme);
  // Themes of other types, a null theme and a theme that already has its preview all end here
  // without a request.
  if (!buyable || buyable->preview()) return;
  auto source = dataSource_.lock();
  const auto url = source ? source->remoteAssetURL(buyable->previewPath()) : std::nullopt;
  // Returning before the spinner starts matters: only the completion stops it.
  if (!url) return;
  activityIndicator_->startAnimating();
  auto weak = std::weak_ptr<IAPThemePreviewContentViewController>(
      std::static_pointer_cast<IAPThemePreviewContentViewController>(shared_from_this()));
  // The theme is captured strongly so that it can receive its picture even after the page has
  // gone.
  auto completion = [weak, buyable](std::optional<std::string> data, std::optional<platform::HTTPURLResponse>,
                                    std::optional<platform::URLError> error) {
    std::optional<platform::Image> picture;
    if (error) {
      platform::printLine("error retrieving remote preview " + error->localizedDescription);
      // The placeholder is shown but not stored, so a later page of this theme asks the store
      // again.
      picture = platform::Image::named("no-theme-preview");
    } else {
      picture = decodePicture(data);
    }
    const bool failed = error.has_value();
    platform::DispatchQueue::main().async([weak, buyable, picture = std::move(picture), failed] {
      // Stored before the page is checked, so a fetch that outlasts its page still spares the next
      // one a request.
      if (!failed) buyable->setPreview(picture);
      auto page = weak.lock();
      if (!page) return;
      page->activityIndicator_->stopAnimating();
      page->previewImageView_->setImage(picture);
    });
  };
  platform::URLSession::sharedSession()->dataTaskWithURL(*url, std::move(completion))->resume();
}

void IAPThemePreviewContentViewController::setSelected(bool selected) {
  selected_ = selected;
  if (selected)
    showSelectionIndicator();
  else if (selectionIndicator_)
    selectionIndicator_->setAlpha(0);
}

void IAPThemePreviewContentViewController::showSelectionIndicator() {
  if (!selectionIndicator_) {
    // Loading here, before the veil is made, puts the picture and the spinner beneath it.
    const auto& root = view();  // loads the view first when needed
    selectionIndicator_ = std::make_shared<platform::View>(root->bounds());
    selectionIndicator_->setBackgroundColor(colorWithHex(0xFFFFFF, 0.5));
    selectionIndicator_->setAlpha(0);
    // A page is often marked before the pager has sized it: the veil follows the page's size.
    selectionIndicator_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                                             platform::ViewAutoresizingFlexibleHeight);
    root->addSubview(selectionIndicator_);
    auto checkmark = platform::Image::named("store-checkmark");
    selectedImageView_ = std::make_shared<platform::ImageView>(
        checkmark ? std::optional(checkmark->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate))
                  : std::nullopt);
    selectedImageView_->setTintColor(colorWithHex(0x0A5FFE, 1.0));
    const platform::Rect b = selectedImageView_->bounds();
    // The side is fixed at 60 whatever the image's own size; the centre is set afterwards.
    selectedImageView_->setBounds(platform::Rect(b.origin.x, b.origin.y, kCheckmarkSide, kCheckmarkSide));
    selectedImageView_->setCenter(previewImageView_->center());
    selectionIndicator_->addSubview(selectedImageView_);
  }
  if (shouldAnimate_)
    platform::ViewAnimation::animateWithDuration(kFadeDuration, [this] { selectionIndicator_->setAlpha(1); });
  else
    selectionIndicator_->setAlpha(1);
}

// Hides the veil alone: selected_ keeps its value, unlike with setSelected(false).
void IAPThemePreviewContentViewController::hideSelectionIndicator() {
  if (selectionIndicator_) selectionIndicator_->setAlpha(0);
}

}  // namespace orvala
