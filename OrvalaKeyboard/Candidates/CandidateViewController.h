#pragma once
// The candidate bar: a child view controller whose view is a one-row, horizontally scrolling
// strip of CandidateCells showing the current candidate list, the literal entry first when
// there is one, then the engine's candidates in their order.
//
// - Each list given to updateCandidates is held, shown and scrolled back to the start.
// - The bar view's layer is masked by a horizontal gradient that fades the edges past which
//   items lie hidden (the right one at the start, both in the middle, the left one at the end).
// - A tap on an item goes to the event receiver with the held list and the item's candidate.
// - A long press (0.8 s) on a word (never on an emoji) covers the bar with the forget overlay;
//   the word is forgotten 2 s later unless the user taps undo; a tap on the overlay's label
//   forgets it at once. The fades in and out take 0.5 s.
//
// Forgetting: each overlay carries its own word. A fade-out removes only the overlay it faded,
// and an undo drops only its own word, so a long press during an earlier overlay's fade-out
// shows and forgets its word in full. A forget that is pending belongs to the overlay's timer,
// not to the bar: the word is forgotten when the overlay ends even when the bar or its receiver
// have gone in between; it then goes to the receiver when there is one, else to the
// `wordForgetter` the holder set (the word engine's own forget, which outlives the views).
//
// Holders: the keyboard view controller (which makes itself the event receiver and passes the
// text engine's list on) and the emoji board (which makes the bar the list's direct receiver).
// A list must be owned by a shared pointer (the text engine's is) for the bar to hold it; one
// that is not is logged and not shown. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Candidates/CandidateCell.h"
#include "OrvalaKeyboard/Candidates/ForgetCandidateView.h"
#include "OrvalaKeyboard/TextEngine/Candidates.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/lists/CollectionView.h"
#include "Platform/ui/touch/LongPressGestureRecognizer.h"

namespace orvala {

class CandidateViewController : public platform::ViewController,
                                public CandidatesChangedReceiver,
                                public platform::CollectionViewDataSource,
                                public platform::CollectionViewDelegateFlowLayout {
 public:
  using Float = platform::Float;

  // The bar's corner radius while it is not full width.
  static constexpr Float CANDIATEVIEW_CORNER_RADIUS = 2.67;
  static constexpr const char* reuseIdentifier = "CandidateCell";
  static constexpr double kLongPressDuration = 0.8;
  static constexpr double kForgetDelay = 2.0;
  static constexpr double kFadeDuration = 0.5;

  // The edges of the bar that fade.
  enum class ScrollViewGradientMaskStyle { Right, Left, Both, Neither };

  CandidateViewController();
  ~CandidateViewController() override;

  std::shared_ptr<CandidateEventReceiver> eventReceiver() const { return eventReceiver_.lock(); }
  void setEventReceiver(std::weak_ptr<CandidateEventReceiver> receiver) { eventReceiver_ = std::move(receiver); }
  // What forgets a word when the receiver has gone by the time an overlay ends.
  void setWordForgetter(std::function<void(const std::string&)> forgetter) { wordForgetter_ = std::move(forgetter); }

  // The list last given to updateCandidates.
  const std::shared_ptr<Candidates>& candidates() const { return candidates_; }
  bool isFullWidth() const { return isFullWidth_; }
  // Square corners when true, CANDIATEVIEW_CORNER_RADIUS when false.
  void setIsFullWidth(bool fullWidth);

  // CandidatesChangedReceiver: holds and shows the list, scrolled back to the start. An overlay
  // that is showing stays, and its timer runs on.
  void updateCandidates(Candidates& candidates) override;

  // The items: the literal entry (when there is one), then the candidates; nothing without a list.
  std::vector<Candidate> fullCandidatesArray() const;

  // The edges that fade for a strip of `frame` showing content `contentSize` wide at `offset`.
  static ScrollViewGradientMaskStyle gradientMask(platform::Rect frame, platform::Size collectionViewContentSize,
                                                  platform::Point collectionViewContentOffset);
  // The mask's colours at its four stops for a style (opaque black or clear).
  static std::vector<platform::Color> colourArrayForPosition(ScrollViewGradientMaskStyle style);

  // The views; the collection view exists once the view is loaded.
  const std::shared_ptr<platform::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<CandidateCell>& sizingCell() const { return sizingCell_; }
  // The overlay of the last long press on a word (kept after it is removed from the bar).
  const std::shared_ptr<ForgetCandidateView>& forgetCandidateView() const { return forgetCandidateView_; }
  // The word the last long press picked, while its forget is still to come.
  const std::optional<std::string>& candidateForForgetEvent() const { return candidateForForgetEvent_; }
  ScrollViewGradientMaskStyle previousGradientState() const { return previousGradientState_; }
  // The recogniser of the long press that offers to forget a word (on the collection view).
  const std::shared_ptr<platform::LongPressGestureRecognizer>& longPressRecognizer() const { return longPress_; }

  // Actions of the long-press recogniser, the overlay's undo button and label, and the timer.
  void handleLongPress(platform::LongPressGestureRecognizer* recognizer);
  void buttonClicked(platform::Control* sender = nullptr);
  void dismissMenu(platform::Control* sender = nullptr);
  void forgetCandidate();

  // ViewController.
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Data source and flow-layout delegate of the collection view.
  int numberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                       platform::IndexPath indexPath) override;
  void didSelectItemAtIndexPath(platform::CollectionView& collectionView, platform::IndexPath indexPath) override;
  std::optional<platform::Size> sizeForItemAtIndexPath(platform::CollectionView& collectionView,
                                                       platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::ScrollView& scrollView) override;

 private:
  // The word of one overlay, its timer and what forgets it; shared by the bar and the timer.
  struct PendingForget;

  void reloadCornerRadius();
  void reloadDataAndGradient();
  void reloadCollectionViewGradient();
  void maskingGradientChanged(ScrollViewGradientMaskStyle style);
  std::shared_ptr<platform::GradientLayer> gradientMaskLayer() const;
  // Fades `overlay` out and the candidates back in; the overlay is removed at the end.
  void fadeOut(const std::shared_ptr<ForgetCandidateView>& overlay);
  // Forgets the pending word now (it goes to the receiver, or else the forgetter).
  static void deliver(PendingForget& pending);
  // Takes the forgotten word off the held list and shows the list again.
  void removeForgottenWord(const std::string& word);

  std::weak_ptr<CandidateEventReceiver> eventReceiver_;
  std::function<void(const std::string&)> wordForgetter_;
  std::shared_ptr<Candidates> candidates_;
  std::shared_ptr<CandidateCell> sizingCell_;
  ScrollViewGradientMaskStyle previousGradientState_ = ScrollViewGradientMaskStyle::Neither;
  std::shared_ptr<ForgetCandidateView> forgetCandidateView_;
  std::shared_ptr<PendingForget> pending_;
  std::optional<std::string> candidateForForgetEvent_;
  bool isFullWidth_ = false;
  std::shared_ptr<platform::CollectionView> collectionView_;
  std::shared_ptr<platform::LongPressGestureRecognizer> longPress_;
};

// "Right", "Left", "Both" or "Neither".
std::string description(CandidateViewController::ScrollViewGradientMaskStyle style);

}  // namespace orvala
