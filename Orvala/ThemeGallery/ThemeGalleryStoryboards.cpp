/*
 * Builds the gallery's screens in code and registers them as factories under one storyboard name.
 * Registering creates no controller; a scene's factory does that when it is run. The navigation
 * scene asks the storyboard for the gallery scene, whose factory joins the grid layout, the back
 * control and the grid's set-up. Registration therefore has to come before the storyboard is used.
 */
#include "Orvala/ThemeGallery/ThemeGalleryStoryboards.h"

#include "Orvala/Shell/AppStoryboards.h"
#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPHeaderView.h"
#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/IAPViewController.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"
#include "Platform/ui/text/Font.h"

namespace orvala {
namespace {

using platform::Float;
using platform::Rect;

// Three tiles of the catalogue pictures' proportions (3 : 2) to a row of a phone's width.
constexpr platform::Size kTileSize{108, 72};
// Shared by the section margins and the header's constraints, so the title lines up with the left
// edge of the tiles.
constexpr Float kSideInset = 12;
constexpr Float kHeaderHeight = 48;

// The multiplier is fixed at 1, so a pin reads as item.attribute = to.toAttribute + constant; the
// button's right edge is the header's right edge minus 12.
std::shared_ptr<platform::LayoutConstraint> pin(platform::LayoutItem item, platform::LayoutAttribute attribute,
                                                platform::LayoutRelation relation, platform::LayoutItem to,
                                                platform::LayoutAttribute toAttribute, Float constant) {
  return platform::LayoutConstraint::constraintWithItem(std::move(item), attribute, relation, std::move(to),
                                                        toAttribute, 1, constant);
}

// The header as the storyboard lays it out: the title on the left, the install button (which
// sizes itself) on the right, both vertically centred; the outlets connected.
std::shared_ptr<platform::CollectionReusableView> makeHeader() {
  using platform::LayoutAttribute;
  using platform::LayoutRelation;
  auto header = std::make_shared<IAPHeaderView>(Rect(0, 0, 320, kHeaderHeight));
  auto label = std::make_shared<platform::Label>();
  label->setFont(platform::Font::withName("DejaVuSans-Bold", 17).value_or(platform::Font::systemFontOfSize(17)));
  label->setTextColor(colorWithHex(0x1C1C1E));
  // Otherwise the label's frame would be turned into constraints that conflict with the pins
  // below.
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto button = BuyButtonView::make();
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  header->addSubview(label);
  header->addSubview(button);
  // Both views must already be in the header, as a constraint needs its items in one view tree.
  // The title's right edge is an upper limit, so a short title keeps its own width and a long one
  // stops 8 points before the button.
  header->addConstraints({
      pin(button, LayoutAttribute::Right, LayoutRelation::Equal, header, LayoutAttribute::Right, -kSideInset),
      pin(button, LayoutAttribute::CenterY, LayoutRelation::Equal, header, LayoutAttribute::CenterY, 0),
      pin(label, LayoutAttribute::Left, LayoutRelation::Equal, header, LayoutAttribute::Left, kSideInset),
      pin(label, LayoutAttribute::Right, LayoutRelation::LessThanOrEqual, button, LayoutAttribute::Left, -8),
      pin(label, LayoutAttribute::CenterY, LayoutRelation::Equal, header, LayoutAttribute::CenterY, 0),
  });
  header->setTitle(label);
  header->setBuyButton(button);
  return header;
}

std::shared_ptr<platform::CollectionViewFlowLayout> galleryLayout() {
  auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
  layout->setItemSize(kTileSize);
  // Three tiles need 3 * 108 + 2 * 8 + 2 * 12 = 364 points; a narrower grid fits fewer to a row.
  layout->setMinimumInteritemSpacing(8);
  layout->setMinimumLineSpacing(12);
  layout->setSectionInset({0, kSideInset, 20, kSideInset});
  // In a vertically scrolling flow layout only the height counts, and the header takes the grid's
  // width.
  layout->setHeaderReferenceSize({0, kHeaderHeight});
  return layout;
}

std::shared_ptr<IAPViewController> makeGallery() {
  auto gallery = std::make_shared<IAPViewController>(galleryLayout());
  gallery->setTitle(platform::Bundle::main()->localizedString("Themes"));
  // The gallery owns its navigation item and through it the button, so a strong capture would keep
  // the gallery alive for good.
  std::weak_ptr<IAPViewController> weak = gallery;
  gallery->navigationItem().setLeftBarButtonItem(
      std::make_shared<platform::BarButtonItem>("Back", [weak](platform::BarButtonItem& item) {
        if (auto self = weak.lock()) self->backButtonAction(&item);
      }));
  gallery->setCollectionViewSetup([](platform::CollectionView& grid) {
    grid.setBackgroundColor(colorWithHex(0xFFFFFF));
    grid.setAlwaysBounceVertical(true);
    grid.registerCellClass<IAPInstalledThemeCell>(kInstalledThemeCellIdentifier);
    grid.registerCellClass<IAPBuyableThemeCell>(kBuyableThemeCellIdentifier);
    grid.registerSupplementaryViewPrototype(platform::CollectionElementKindSectionHeader, kThemeHeaderIdentifier,
                                            makeHeader);
  });
  return gallery;
}

}  // namespace

void registerThemeGalleryStoryboards() {
  // Being constexpr, the name can be read in the navigation factory without a capture, so that
  // factory holds no reference to a local of this function.
  constexpr const char* root = "IAPViewController";
  platform::StoryboardDefinition definition;
  definition.initialScene = "Navigation";
  definition.scenes[root].make = [](platform::Storyboard&) { return makeGallery(); };
  definition.scenes["Navigation"].make = [](platform::Storyboard& storyboard) {
    return std::make_shared<platform::NavigationController>(storyboard.instantiateViewControllerWithIdentifier(root));
  };
  // The definition is moved away here, so every scene must be in it by now.
  platform::Storyboard::registerStoryboard(kThemeGalleryStoryboard, std::move(definition));
}

}  // namespace orvala
