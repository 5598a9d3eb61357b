#pragma once
// The section header of one theme pack in the gallery: the pack's title and its install button.
// Both are outlets that the gallery's storyboard connects (the header's prototype builds the
// label and the button and points the outlets at them); the header is not usable without them,
// and configuring one that lacks either is logged and leaves it as it is.
//
// Contract: main thread only. The outlets are weak: the header's subviews own the label and the
// button. `productID` has no storage of its own: it is the button's.

#include <memory>
#include <optional>
#include <string>

#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/lists/CollectionViewCell.h"

namespace orvala {

class BuyButtonView;

class IAPHeaderView : public platform::CollectionReusableView {
 public:
  IAPHeaderView();
  explicit IAPHeaderView(platform::Rect frame);

  std::shared_ptr<platform::Label> title() const { return title_.lock(); }
  void setTitle(std::weak_ptr<platform::Label> title) { title_ = std::move(title); }
  std::shared_ptr<BuyButtonView> buyButton() const { return buyButton_.lock(); }
  void setBuyButton(std::weak_ptr<BuyButtonView> buyButton) { buyButton_ = std::move(buyButton); }
  // The install button's pack; none without a button.
  std::optional<std::string> productID() const;
  void setProductID(const std::string& productID);

  // Shows the pack's title (no text without one), gives the button the pack's ID and binds it
  // to the pack's state: the button installs that pack when tapped.
  void configureWithThemePack(const std::shared_ptr<ThemePack>& pack);

 private:
  std::weak_ptr<platform::Label> title_;
  std::weak_ptr<BuyButtonView> buyButton_;
};

}  // namespace orvala
