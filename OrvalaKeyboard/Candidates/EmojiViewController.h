#pragma once
// The emoji board: the keyboard's second input controller, shown by the host in place of the
// letter keyboard. Three bands fill the keyboard area:
//   - a top row: a candidate bar of predicted emoji beside an "ABC" button back to the letters
//     (at the right end, or the left one when the user is not right-handed);
//   - the grid: the emoji of one category, in columns from top to bottom that scroll sideways
//     and snap to whole columns at the end of a deceleration;
//   - a bottom row: six category buttons, then the delete key.
//
// Input: a tapped emoji is typed through the letter keyboard's text engine (which the host keeps
// for the board as its shared text engine) and goes to the front of the most-used list, the
// first category; a tapped prediction is typed and not recorded; the delete key deletes straight
// through the host's text-document proxy, one character at touch down and more while it is held
// (the key repeat's intervals). The last chosen category is kept in the keyboard's own
// defaults and shown by the next board; scroll positions last only as long as the board.
//
// Geometry: every size comes from the 2-D layout values of the device and orientation that the
// board's width gives; they are made again whenever the board's width changes (the host rotates
// the keyboard through its constraints) and on a rotation message, and a new total height is
// passed to the host's height constraint. The grid's cell is measured once per layout pass; a grid
// too small for one cell shows nothing.
//
// Lifecycle: the host makes the board, sets its host, embeds it (which loads its view and wires
// the shared text engine to the board's bar and proxy) and tells it hostDidAppear; on
// hostWillDisappear the board takes the shared text engine from the host. Made with
// std::make_shared; main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Candidates/BGHighlightingButton.h"
#include "OrvalaKeyboard/Candidates/CandidateViewController.h"
#include "OrvalaKeyboard/Candidates/EmojiCollectionViewCell.h"
#include "OrvalaKeyboard/Candidates/MostUsedEmoji.h"
#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/Controller/OrvalaInputController.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Keys/RepeatingButton.h"
#include "OrvalaKeyboard/TextEngine/OrvalaInputReceiver.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/VisualEffectView.h"
#include "Platform/ui/lists/CollectionView.h"

namespace orvala {

inline constexpr const char* EMOJI_CELL_REUSE_IDENTIFIER = "com.feldane.emoji.cell";
// The emoji's point size in the grid, and that of the label that measures a cell.
inline constexpr platform::Float PLACEHOLDER_EMOJI_FONT_SIZE = 28;
// Above and below the measuring label, and the grid's inset at its top and bottom.
inline constexpr platform::Float EMOJI_VPADDING = 2;
// Left and right of the measuring label.
inline constexpr platform::Float EMOJI_HPADDING = 6;
inline constexpr platform::Float BOTTOM_BUTTON_SPACING = 0.5;
// The outer corners of the first and last category button.
inline constexpr platform::Float BUTTON_CORNER_RADIUS = 4;

class EmojiViewController : public platform::ViewController,
                            public OrvalaInputController,
                            public KeyboardHostManager,
                            public CandidateEventReceiver,
                            public platform::CollectionViewDataSource,
                            public platform::CollectionViewDelegate {
 public:
  using Float = platform::Float;

  enum class EmojiCategory { LastUsed = 0, People = 1, Nature = 2, Things = 3, Travel = 4, Miscellaneous = 5 };
  // The six categories in button order.
  static const std::vector<EmojiCategory>& allCategories();
  // The category of a raw value 0 to 5, or nothing.
  static std::optional<EmojiCategory> categoryFromRawValue(std::int64_t raw);
  // The bundle image of the category's button ("emoji-category-recent", ...).
  static std::string baseImageName(EmojiCategory category);

  EmojiViewController();
  ~EmojiViewController() override;

  // --- OrvalaInputController ---
  void hostDidAppear() override {}
  // The host no longer keeps the letter keyboard's text engine.
  void hostWillDisappear() override;
  // Puts the board into the host's container and fixes its height to the layout values' total.
  void embedKeyboardViewController() override;
  std::shared_ptr<KeyboardHost> host() const override { return host_.lock(); }
  void setHost(std::weak_ptr<KeyboardHost> host) override { host_ = std::move(host); }
  void selectionWillChange(platform::HostTextField*) override {}
  void selectionDidChange(platform::HostTextField*) override {}
  void textWillChange(platform::HostTextField*) override {}
  // Matches the blur to the host field's keyboard appearance, when the proxy tells it.
  void textDidChange(platform::HostTextField* textInput) override;

  // --- KeyboardHostManager ---
  void resizeHeight(Float, std::optional<double> = std::nullopt) override {}
  // The host's height constraint constant (0 without a host); a write sets it and then the
  // board's own height constraint.
  Float inputViewHeight() const override;
  void setInputViewHeight(Float height) override;
  bool transitionInProgress() const override { return transitionInProgress_; }
  void setTransitionInProgress(bool inProgress) override { transitionInProgress_ = inProgress; }
  // The host's container, or the board's own view without a host.
  std::shared_ptr<platform::View> containerView() const override;

  // --- CandidateEventReceiver ---
  // A tapped prediction is typed; the most-used list is not touched.
  void handleCandidateSelectedEvent(Candidates& candidates, const Candidate& receivedClickOnCandidate) override;
  void forgetCandidateEvent(const std::string&) override {}

  // --- ViewController ---
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation, double duration) override;
  // The blur for a keyboard appearance: dark for dark, light otherwise.
  void updateKeyboardAppearance(platform::KeyboardAppearance appearance);

  // --- The grid ---
  int numberOfSectionsInCollectionView(platform::CollectionView&) override { return 1; }
  int numberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                       platform::IndexPath indexPath) override;
  void didSelectItemAtIndexPath(platform::CollectionView& collectionView, platform::IndexPath indexPath) override;
  void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

  // --- Categories ---
  EmojiCategory displayCategory() const { return displayCategory_; }
  // Saves the grid's offset under the category left and shows `category` at its saved offset
  // (also when it is the one shown).
  void setDisplayCategory(EmojiCategory category);
  // Action of the category buttons (on touch down).
  void bottomButtonPressed(platform::Control* sender);
  // Action of the "ABC" button: the host presents the letter keyboard.
  void nextKeyboardAction(platform::Control* sender);

  // --- Inspection ---
  const LayoutValueCollection& keyboardLayoutValues() const { return keyboardLayoutValues_; }
  const std::shared_ptr<CandidateViewController>& candidatesViewController() const { return candidatesViewController_; }
  const std::shared_ptr<platform::View>& candidatesContainerView() const { return candidatesContainerView_; }
  const std::shared_ptr<BGHighlightingButton>& nextKeyboardButton() const { return nextKeyboardButton_; }
  const std::shared_ptr<RepeatingButton>& deleteButton() const { return deleteButton_; }
  const std::vector<std::shared_ptr<platform::Button>>& bottomButtons() const { return bottomButtons_; }
  const std::shared_ptr<platform::Button>& selectedButton() const { return selectedButton_; }
  const std::shared_ptr<platform::CollectionView>& emojiView() const { return emojiView_; }
  const std::shared_ptr<platform::VisualEffectView>& backgroundBlurView() const { return backgroundBlurView_; }
  const std::shared_ptr<platform::ImageView>& backgroundImageView() const { return backgroundImageView_; }
  const std::vector<std::string>& emojiForDisplay() const { return _emojiForDisplay; }
  const std::shared_ptr<MostUsedEmoji>& mostUsedEmoji() const { return mostUsedEmoji_; }
  const std::shared_ptr<platform::LayoutConstraint>& boardHeightConstraint() const { return heightConstraint_; }
  Float cellWidth() const { return cellWidth_; }
  // The rows and columns of one page of the grid at the last layout pass.
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // The size of one grid cell: the measuring label's size plus the paddings.
  platform::Size _calculateCellSize() const;

 private:
  std::shared_ptr<EmojiViewController> sharedSelf();
  // The layout values for a board `width` points wide (the device class of that width, landscape
  // when it is wider than the screen's portrait width).
  static LayoutValueCollection layoutValuesForWidth(Float width);
  // Makes the layout values again for a new width and passes a new total height to the host.
  void rebuildLayoutValues(LayoutValueCollection values);

  void setupCandidatesContainerView();
  void setupCollectionView();
  void setupBottomButtons();
  void layoutCandidatesContainer();
  void layoutBottomButtons();
  void layoutCollectionView();
  bool emojiButtonOnLeft() const;
  void displayEmojiForCategory(EmojiCategory category);
  void setSelectedButton(std::shared_ptr<platform::Button> button);
  void setBackgroundBlurView(std::shared_ptr<platform::VisualEffectView> blur);
  void deleteBackward();

  std::weak_ptr<KeyboardHost> host_;
  std::weak_ptr<OrvalaInputReceiver> inputReceiver_;
  std::shared_ptr<RichTextDocumentProxy> textManipulator_;
  LayoutValueCollection keyboardLayoutValues_;
  std::shared_ptr<platform::Button> selectedButton_;
  std::shared_ptr<CandidateViewController> candidatesViewController_;
  std::shared_ptr<platform::View> candidatesContainerView_;
  std::shared_ptr<RepeatingButton> deleteButton_;
  std::shared_ptr<BGHighlightingButton> nextKeyboardButton_;
  std::vector<std::shared_ptr<platform::Button>> bottomButtons_;
  std::shared_ptr<platform::CollectionView> emojiView_;
  std::shared_ptr<platform::VisualEffectView> backgroundBlurView_;
  std::vector<std::string> _emojiForDisplay;
  EmojiCategory displayCategory_ = EmojiCategory::LastUsed;
  std::shared_ptr<MostUsedEmoji> mostUsedEmoji_;
  std::shared_ptr<platform::LayoutConstraint> heightConstraint_;
  std::shared_ptr<platform::ImageView> backgroundImageView_;
  std::map<EmojiCategory, platform::Point> contentOffsets_;
  Float cellWidth_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  bool transitionInProgress_ = false;
  // The board's width when the layout values were last made for it.
  Float valuesWidth_ = 0;
};

}  // namespace orvala
