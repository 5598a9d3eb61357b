#include "OrvalaKeyboard/Candidates/CandidateViewController.h"

#include <cmath>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

using platform::Color;
using platform::Float;
using platform::IndexPath;
using platform::Point;
using platform::Rect;
using platform::Size;
using Style = CandidateViewController::ScrollViewGradientMaskStyle;

struct CandidateViewController::PendingForget {
  std::string word;
  std::shared_ptr<ForgetCandidateView> overlay;
  // The run loop holds the timer while it waits, and the timer's block holds this: a strong
  // reference here would make a cycle that outlives the firing.
  std::weak_ptr<platform::Timer> timer;
  // Read when the forget happens, in case the bar has gone by then.
  std::weak_ptr<CandidateEventReceiver> receiver;
  std::function<void(const std::string&)> forgetter;
  // Forgotten already, or undone.
  bool settled = false;
};

std::string description(Style style) {
  switch (style) {
    case Style::Right:
      return "Right";
    case Style::Left:
      return "Left";
    case Style::Both:
      return "Both";
    case Style::Neither:
      return "Neither";
  }
  return "Neither";
}

CandidateViewController::CandidateViewController() = default;

CandidateViewController::~CandidateViewController() {
  // A pending forget keeps its timer: the word is still forgotten when the overlay's time is up.
  if (collectionView_) {
    collectionView_->setDataSource(nullptr);
    collectionView_->setCollectionDelegate(nullptr);
  }
  if (longPress_) longPress_->removeTarget(this);
}

// --- Loading and layout ---

void CandidateViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
  layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
  layout->setMinimumInteritemSpacing(1.0);
  layout->setMinimumLineSpacing(1.0);

  collectionView_ = std::make_shared<platform::CollectionView>(Rect{}, layout);
  view()->addSubview(collectionView_);
  collectionView_->setDataSource(this);
  collectionView_->setCollectionDelegate(this);
  collectionView_->setShowsHorizontalScrollIndicator(false);
  // A drag that starts on a cell scrolls the bar.
  collectionView_->setDelaysContentTouches(false);
  collectionView_->setCanCancelContentTouches(true);
  collectionView_->registerCellClass<CandidateCell>(reuseIdentifier);

  sizingCell_ = std::make_shared<CandidateCell>(Rect{}, PLACEHOLDER_CANDIDATES_HEIGHT);
  reloadCornerRadius();
  view()->setClipsToBounds(true);
  view()->layer()->setMask(gradientMaskLayer());

  longPress_ = std::make_shared<platform::LongPressGestureRecognizer>();
  longPress_->setMinimumPressDuration(kLongPressDuration);
  longPress_->addTarget(this, &CandidateViewController::handleLongPress);
  collectionView_->addGestureRecognizer(longPress_);
}

void CandidateViewController::viewDidLayoutSubviews() {
  platform::ViewController::viewDidLayoutSubviews();
  collectionView_->setFrame(view()->bounds());
  view()->layer()->setMask(gradientMaskLayer());
  reloadDataAndGradient();
}

void CandidateViewController::setIsFullWidth(bool fullWidth) {
  isFullWidth_ = fullWidth;
  reloadCornerRadius();
}

void CandidateViewController::reloadCornerRadius() {
  if (auto v = viewIfLoaded()) v->layer()->setCornerRadius(isFullWidth_ ? 0 : CANDIATEVIEW_CORNER_RADIUS);
}

// --- The list ---

void CandidateViewController::updateCandidates(Candidates& list) {
  candidates_ = list.weak_from_this().lock();
  if (!candidates_) platform::systemLog("CandidateViewController: a candidate list not held by a shared pointer");
  if (!collectionView_) return;
  reloadDataAndGradient();
  collectionView_->setContentOffset(Point{0, 0}, true);
}

std::vector<Candidate> CandidateViewController::fullCandidatesArray() const {
  std::vector<Candidate> items;
  if (!candidates_) return items;
  if (candidates_->originalEntry) items.push_back(*candidates_->originalEntry);
  items.insert(items.end(), candidates_->candidateArray.begin(), candidates_->candidateArray.end());
  return items;
}

void CandidateViewController::reloadDataAndGradient() {
  if (!collectionView_) return;
  collectionView_->reloadData();
  reloadCollectionViewGradient();
}

// --- Data source and delegate ---

int CandidateViewController::numberOfItemsInSection(platform::CollectionView& collectionView, int) {
  const int count = static_cast<int>(fullCandidatesArray().size());
  collectionView.setBackgroundColor(count > 0 ? Color::clear()
                                              : ThemeManager::currentTheme()->colourForKey("secondaryButtonColour"));
  return count;
}

std::shared_ptr<platform::CollectionViewCell> CandidateViewController::cellForItemAtIndexPath(
    platform::CollectionView& collectionView, IndexPath indexPath) {
  auto dequeued = collectionView.dequeueReusableCell(reuseIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<CandidateCell>(dequeued);
  const std::vector<Candidate> items = fullCandidatesArray();
  const int item = indexPath.item;
  if (!cell || items.empty() || item < 0 || item >= static_cast<int>(items.size())) return dequeued;

  const bool hasEntry = candidates_->originalEntry.has_value();
  const std::optional<int> selected = candidates_->selectedCandidateIndex;
  const int candidateIndex = hasEntry ? item - 1 : item;
  // The style sets needsQuotes, which updateCandidate reads.
  if (!selected) {
    cell->setFaded();
  } else if (hasEntry && item == 0) {
    *selected == -1 ? cell->setOriginalEntrySelected() : cell->setOriginalEntry();
  } else if (*selected == candidateIndex) {
    cell->setFirstCandidate();
  } else {
    cell->setNormal();
  }
  cell->updateCandidate(items[static_cast<std::size_t>(item)]);
  cell->layoutCellForContentSize(static_cast<int>(items.size()), collectionView.frame().size.width);
  return cell;
}

std::optional<Size> CandidateViewController::sizeForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                    IndexPath indexPath) {
  if (!sizingCell_) return Size{view()->frame().size.width / 3, 30};
  const std::vector<Candidate> items = fullCandidatesArray();
  const int item = indexPath.item;
  if (item < 0 || item >= static_cast<int>(items.size())) return Size{};
  sizingCell_->needsQuotes = candidates_->originalEntry.has_value() && item == 0;
  sizingCell_->updateCandidate(items[static_cast<std::size_t>(item)]);
  return sizingCell_->layoutCellForContentSize(static_cast<int>(items.size()), collectionView.frame().size.width);
}

void CandidateViewController::didSelectItemAtIndexPath(platform::CollectionView&, IndexPath indexPath) {
  const std::vector<Candidate> items = fullCandidatesArray();
  const int item = indexPath.item;
  if (items.empty() || item < 0 || item >= static_cast<int>(items.size())) return;
  if (auto receiver = eventReceiver()) {
    receiver->handleCandidateSelectedEvent(*candidates_, items[static_cast<std::size_t>(item)]);
  }
}

// --- Gradient mask ---

Style CandidateViewController::gradientMask(Rect frame, Size collectionViewContentSize,
                                            Point collectionViewContentOffset) {
  const Float W = frame.size.width, X = frame.origin.x;
  const Float C = collectionViewContentSize.width, O = collectionViewContentOffset.x;
  if (W >= C) return Style::Neither;
  if (O <= X + 1) return Style::Right;
  if (O < std::round(C - W - 1)) return Style::Both;
  return Style::Left;
}

std::vector<Color> CandidateViewController::colourArrayForPosition(Style style) {
  const Color opaque = Color::fromRGBA(0, 0, 0, 1);
  const Color clear = Color::clear();
  switch (style) {
    case Style::Right:
      return {opaque, opaque, opaque, clear};
    case Style::Left:
      return {clear, opaque, opaque, opaque};
    case Style::Both:
      return {clear, opaque, opaque, clear};
    case Style::Neither:
      break;
  }
  return {opaque, opaque, opaque, opaque};
}

std::shared_ptr<platform::GradientLayer> CandidateViewController::gradientMaskLayer() const {
  // A fresh layer at the collection view's size and scale (not a copy of its other values: the
  // collection view is transparent while an overlay shows, and the mask must not be).
  auto mask = platform::GradientLayer::make();
  mask->setContentsScale(collectionView_->layer()->contentsScale());
  Rect frame = mask->frame();
  frame.size = collectionView_->frame().size;
  mask->setFrame(frame);
  mask->setColors(colourArrayForPosition(Style::Right));
  mask->setLocations(std::vector<Float>{0, 0.1, 0.9, 1.0});
  mask->setStartPoint({0, 0.5});
  mask->setEndPoint({1, 0.5});
  return mask;
}

void CandidateViewController::maskingGradientChanged(Style style) {
  auto v = viewIfLoaded();
  if (!v) return;
  if (auto gradient = std::dynamic_pointer_cast<platform::GradientLayer>(v->layer()->mask())) {
    gradient->setColors(colourArrayForPosition(style));
  }
}

void CandidateViewController::reloadCollectionViewGradient() {
  const Size content = collectionView_->collectionViewLayout()->collectionViewContentSize();
  maskingGradientChanged(gradientMask(collectionView_->frame(), content, collectionView_->contentOffset()));
}

void CandidateViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
  const Style style = gradientMask(scrollView.frame(), scrollView.contentSize(), scrollView.contentOffset());
  if (style == previousGradientState_) return;
  previousGradientState_ = style;
  maskingGradientChanged(style);
}

// --- Forgetting with undo ---

void CandidateViewController::handleLongPress(platform::LongPressGestureRecognizer* recognizer) {
  if (recognizer->state() != platform::GestureRecognizerState::Began) return;
  // An overlay still waiting (it normally covers the bar, so this is rare) is settled as if its
  // label were tapped, rather than left on screen with its word kept.
  if (pending_ && !pending_->settled) dismissMenu();
  const auto indexPath = collectionView_->indexPathForItemAtPoint(recognizer->locationInView(collectionView_.get()));
  const std::vector<Candidate> items = fullCandidatesArray();
  if (!indexPath || indexPath->item < 0 || indexPath->item >= static_cast<int>(items.size())) return;
  const std::string word = items[static_cast<std::size_t>(indexPath->item)].text;
  candidateForForgetEvent_ = word;
  // Emoji are never forgotten (the emoji board's bar shows only emoji), in whatever
  // presentation the engine offers them.
  if (isEmojiInAnyPresentation(word)) return;

  auto overlay = ForgetCandidateView::make(view()->bounds(), word);
  overlay->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth);
  overlay->undoButton()->addTarget(this, &CandidateViewController::buttonClicked, platform::ControlEventTouchUpInside);
  overlay->forgotLabelButton()->addTarget(this, &CandidateViewController::dismissMenu,
                                          platform::ControlEventTouchUpInside);
  overlay->setAlpha(0);
  view()->addSubview(overlay);
  forgetCandidateView_ = overlay;

  auto pending = std::make_shared<PendingForget>();
  pending->word = word;
  pending->overlay = overlay;
  pending->receiver = eventReceiver_;
  pending->forgetter = wordForgetter_;
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  pending->timer = platform::Timer::scheduledTimer(kForgetDelay, false, [weakSelf, pending](platform::Timer&) {
    auto self = std::static_pointer_cast<CandidateViewController>(weakSelf.lock());
    if (self && self->pending_ == pending) {
      self->forgetCandidate();
    } else if (!pending->settled) {
      // The bar has gone (or moved on): the word shown as unlearned is still forgotten.
      deliver(*pending);
    }
  });
  pending_ = pending;

  auto cv = collectionView_;
  platform::ViewAnimation::animateWithDuration(kFadeDuration, [overlay, cv] {
    overlay->setAlpha(1.0);
    cv->setAlpha(0);
  });
}

void CandidateViewController::deliver(PendingForget& pending) {
  pending.settled = true;
  if (auto receiver = pending.receiver.lock()) {
    receiver->forgetCandidateEvent(pending.word);
  } else if (pending.forgetter) {
    pending.forgetter(pending.word);
  }
}

void CandidateViewController::forgetCandidate() {
  auto pending = pending_;
  if (pending) fadeOut(pending->overlay);
  if (!pending || pending->settled) return;
  pending->receiver = eventReceiver_;
  pending->forgetter = wordForgetter_ ? wordForgetter_ : pending->forgetter;
  deliver(*pending);
  removeForgottenWord(pending->word);
}

void CandidateViewController::removeForgottenWord(const std::string& word) {
  if (candidates_) candidates_->removeCandidate(word);
  candidateForForgetEvent_.reset();
  reloadDataAndGradient();
}

void CandidateViewController::buttonClicked(platform::Control*) {
  auto pending = pending_;
  if (!pending) return;
  if (auto timer = pending->timer.lock()) timer->invalidate();
  // Undone at once: a long press during the fade-out starts afresh with its own word.
  if (!pending->settled) candidateForForgetEvent_.reset();
  pending->settled = true;
  fadeOut(pending->overlay);
}

void CandidateViewController::dismissMenu(platform::Control*) {
  if (pending_) {
    if (auto timer = pending_->timer.lock()) timer->invalidate();
  }
  forgetCandidate();
}

void CandidateViewController::fadeOut(const std::shared_ptr<ForgetCandidateView>& overlay) {
  if (!overlay) return;
  auto cv = collectionView_;
  std::weak_ptr<ForgetCandidateView> faded = overlay;
  platform::ViewAnimation::animateWithDuration(
      kFadeDuration,
      [overlay, cv] {
        overlay->setAlpha(0);
        cv->setAlpha(1.0);
      },
      [faded](bool) {
        // Only the overlay this fade was for; a newer one stays.
        if (auto o = faded.lock()) o->removeFromSuperview();
      });
}

}  // namespace orvala
