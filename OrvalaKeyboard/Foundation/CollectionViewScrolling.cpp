#include "OrvalaKeyboard/Foundation/CollectionViewScrolling.h"

namespace orvala {

void scrollToSupplementaryElement(platform::CollectionView& collectionView, const std::string& kind,
                                  platform::IndexPath indexPath, bool isAnimated, platform::Float extraOffset) {
  const auto attributes = collectionView.layoutAttributesForSupplementaryElementOfKind(kind, indexPath);
  if (!attributes) return;
  const platform::Float sectionInsetTop = collectionView.collectionViewLayout()->sectionInset().top;
  const platform::Float y =
      attributes->frame.origin.y - (collectionView.contentInset().top + sectionInsetTop) + extraOffset;
  collectionView.setContentOffset({collectionView.contentOffset().x, y}, isAnimated);
}

}  // namespace orvala
