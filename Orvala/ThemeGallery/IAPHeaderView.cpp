/*
 * Fills a pack's section header through two weak outlets, locked for the length of each call, with
 * the button as the only holder of the pack's ID.
 */
#include "Orvala/ThemeGallery/IAPHeaderView.h"

#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Platform/foundation/Log.h"

namespace orvala {

IAPHeaderView::IAPHeaderView() : IAPHeaderView(platform::Rect()) {}

IAPHeaderView::IAPHeaderView(platform::Rect frame) : CollectionReusableView(frame) {}

std::optional<std::string> IAPHeaderView::productID() const {
  const auto button = buyButton();
  if (!button) return std::nullopt;
  return button->productID();
}

void IAPHeaderView::setProductID(const std::string& productID) {
  if (const auto button = buyButton()) button->setProductID(productID);
}

void IAPHeaderView::configureWithThemePack(const std::shared_ptr<ThemePack>& pack) {
  const auto label = title();
  const auto button = buyButton();
  // Both outlets are checked before either is written, so a half-connected header is left
  // untouched.
  if (!label || !button) {
    platform::systemLog("IAPHeaderView: the title or the install button is not connected; the header shows nothing");
    return;
  }
  // A null pack leaves the previous title and button in place.
  if (!pack) return;
  label->setText(pack->title().value_or(""));
  setProductID(pack->productID());
  button->updateForThemePack(*pack);
}

}  // namespace orvala
