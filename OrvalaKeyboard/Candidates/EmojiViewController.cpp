// The emoji board's life with its host, its views and its input; the layout is in
// EmojiViewControllerLayout.cpp.
#include "OrvalaKeyboard/Candidates/EmojiViewController.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Screen.h"

namespace orvala {

using platform::Color;
using platform::Float;
using platform::Rect;
using Category = EmojiViewController::EmojiCategory;

// The order here is the order of the bottom buttons, and viewDidLoad finds a category's button by
// using its raw value as an index. Position and raw value must therefore stay equal when a
// category is added or moved.
const std::vector<Category>& EmojiViewController::allCategories() {
  static const std::vector<Category> all = {Category::LastUsed, Category::People, Category::Nature,
                                            Category::Things,   Category::Travel, Category::Miscellaneous};
  return all;
}

std::optional<Category> EmojiViewController::categoryFromRawValue(std::int64_t raw) {
  // Guards the cast, since the number may come from stored settings. A stored 6 or -1 gives no
  // category, and viewDidLoad then falls back to LastUsed. The upper bound must grow with the
  // enum.
  if (raw < 0 || raw > 5) return std::nullopt;
  return static_cast<Category>(raw);
}

std::string EmojiViewController::baseImageName(Category category) {
  switch (category) {
    case Category::LastUsed:
      return "emoji-category-recent";
    case Category::People:
      return "emoji-category-people";
    case Category::Nature:
      return "emoji-category-nature";
    case Category::Things:
      return "emoji-category-things";
    case Category::Travel:
      return "emoji-category-travel";
    case Category::Miscellaneous:
      return "emoji-category-misc";
  }
  return "";
}

namespace {

// The emoji of a category's table; LastUsed is the most-used list and is not read here.
const std::vector<std::string>& tableOf(Category category) {
  // Returns a reference to the table; displayEmojiForCategory copies it into the displayed list.
  // Miscellaneous leaves the switch by break and gets the symbols table from the final return.
  switch (category) {
    case Category::People:
      return EMOJI_PEOPLE_ARRAY();
    case Category::Nature:
      return EMOJI_NATURE_ARRAY();
    case Category::Things:
      return EMOJI_OBJECTS_ARRAY();
    case Category::Travel:
      return EMOJI_PLACES_ARRAY();
    case Category::Miscellaneous:
    case Category::LastUsed:
      break;
  }
  return EMOJI_SYMBOLS_ARRAY();
}

}  // namespace

EmojiViewController::EmojiViewController()
    : keyboardLayoutValues_([] {
        // The layout is chosen from the screen's bounds at construction, before a view exists. A
        // screen 375 wide and 667 high is portrait; turned to 667 by 375 it is landscape, as is a
        // square one, because the test is strictly less than.
        const Rect screen = platform::Screen::mainScreen().bounds();
        return LayoutValueCollection(keyboardDisplayDeviceForViewWidth(screen.size.width),
                                     screen.size.width < screen.size.height ? SimpleInterfaceOrientation::Portrait
                                                                            : SimpleInterfaceOrientation::Landscape,
                                     KeyboardMode::Mode2d, ContainerPosition::None);
      }()),
      candidatesViewController_(std::make_shared<CandidateViewController>()),
      candidatesContainerView_(std::make_shared<platform::View>()),
      deleteButton_(std::make_shared<RepeatingButton>(Rect{})),
      nextKeyboardButton_(std::make_shared<BGHighlightingButton>()),
      emojiView_(
          std::make_shared<platform::CollectionView>(Rect{}, std::make_shared<platform::CollectionViewFlowLayout>())),
      backgroundBlurView_(std::make_shared<platform::VisualEffectView>()),
      mostUsedEmoji_(std::make_shared<MostUsedEmoji>()),
      heightConstraint_(platform::LayoutConstraint::make()),
      backgroundImageView_(std::make_shared<platform::ImageView>()) {}

EmojiViewController::~EmojiViewController() {
  // The grid and the buttons hold this board as a plain pointer, and being shared they may outlive
  // it. Clearing these links keeps a late callback from reaching a destroyed board. The delete
  // button needs no such step, since its callback holds a weak pointer.
  emojiView_->setDataSource(nullptr);
  emojiView_->setCollectionDelegate(nullptr);
  for (const auto& button : bottomButtons_) button->removeTarget(this, platform::ControlEventAllEvents);
  nextKeyboardButton_->removeTarget(this, platform::ControlEventAllEvents);
}

std::shared_ptr<EmojiViewController> EmojiViewController::sharedSelf() {
  // Needs a shared pointer that already owns the board, so neither the constructor nor the
  // destructor may call it. Loading the view calls it too, through the setup methods.
  return std::static_pointer_cast<EmojiViewController>(shared_from_this());
}

// --- With the host ---

void EmojiViewController::embedKeyboardViewController() {
  auto h = host();
  if (h) h->displayContentController(sharedSelf());
  const Float height = keyboardLayoutValues_.totalHeight();
  // Replaces the placeholder constraint from the constructor with a real one on the board's view.
  // It is stored before setInputViewHeight runs, so that call updates the new constraint along
  // with the host's.
  heightConstraint_ = platform::LayoutConstraint::constraintWithItem(
      view(), platform::LayoutAttribute::Height, platform::LayoutRelation::Equal, nullptr,
      platform::LayoutAttribute::NotAnAttribute, 1, height);
  setInputViewHeight(height);
  view()->addConstraint(heightConstraint_);
}

void EmojiViewController::hostWillDisappear() {
  // Makes the host let go of its shared engine. The board holds its input receiver weakly, so it
  // doesn't keep the engine alive; if no other owner is left, later picks are logged and dropped.
  if (auto h = host()) h->setSharedTextEngine(nullptr);
}

Float EmojiViewController::inputViewHeight() const {
  // Reads the host's constraint only. Without a host or its constraint the answer is 0, even after
  // setInputViewHeight has stored a height in the board's own constraint.
  auto h = host();
  if (!h || !h->heightConstraint()) return 0;
  return h->heightConstraint()->constant();
}

void EmojiViewController::setInputViewHeight(Float height) {
  // Both constraints get the same constant, so that the host's input view and the board's view
  // don't ask for different heights. The board's own is never null, thanks to the placeholder made
  // in the constructor.
  if (auto h = host(); h && h->heightConstraint()) h->heightConstraint()->setConstant(height);
  heightConstraint_->setConstant(height);
}

std::shared_ptr<platform::View> EmojiViewController::containerView() const {
  if (auto h = host()) return h->viewForEmbeddingKeyboard();
  // Without a host this may be null: viewIfLoaded doesn't force the view to load.
  return viewIfLoaded();
}

void EmojiViewController::nextKeyboardAction(platform::Control*) {
  if (auto h = host()) h->presentInputControllerWithType(OrvalaInputControllerType::OrvalaKeyboard);
}

// --- Loading ---

void EmojiViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  const auto theme = ThemeManager::currentTheme();
  backgroundImageView_->setImage(theme->imageForKey("backgroundImage"));
  backgroundImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
  setBackgroundBlurView(
      std::make_shared<platform::VisualEffectView>(platform::BlurEffect{platform::BlurEffectStyle::Light}));
  // Added before the other subviews, so the background lies beneath the candidates, the grid and
  // the buttons.
  view()->addSubview(backgroundImageView_);
  backgroundImageView_->sizeToFit();

  setupCandidatesContainerView();
  setupCollectionView();
  setupBottomButtons();

  // The setup calls above must come first: showing a category reloads the grid, which needs its
  // data source, and the selection indexes bottomButtons_, which is empty until setupBottomButtons
  // has filled it.
  const auto stored = OrvalaExtensionSettingsManager().emojiSelectedCategory();
  setDisplayCategory(categoryFromRawValue(stored).value_or(Category::LastUsed));
  setSelectedButton(bottomButtons_[static_cast<std::size_t>(displayCategory_)]);

  auto h = host();
  // Without a host the board still shows its categories, but inputReceiver_ stays empty, so picked
  // emoji are logged and not typed.
  if (!h) return;
  textManipulator_ = std::make_shared<RichTextDocumentProxy>(std::weak_ptr<platform::TextDocumentProxyProvider>(h));
  auto engine = h->sharedTextEngine();
  if (engine) {
    // The engine's list reaches the board's bar directly.
    engine->candidates()->setReceiver(candidatesViewController_);
    engine->setTextManipulator(textManipulator_);
  }
  inputReceiver_ = engine;
  // Comes last, when the bar is already the list's receiver and the text manipulator is set, so
  // any list this call brings about finds both in place.
  if (engine) engine->predictEmoji(true);
}

void EmojiViewController::setupCandidatesContainerView() {
  // The bar is added as a child before its view enters the container, and told of its parent
  // afterwards, which is the usual order for containment.
  addChildViewController(candidatesViewController_);
  candidatesContainerView_->addSubview(candidatesViewController_->view());
  candidatesViewController_->didMoveToParentViewController(this);
  // The bar keeps only a weak pointer to its receiver. The board owns the bar, so a strong one
  // would form a cycle and neither would be freed.
  candidatesViewController_->setEventReceiver(std::static_pointer_cast<CandidateEventReceiver>(sharedSelf()));
  candidatesViewController_->setIsFullWidth(false);

  const auto theme = ThemeManager::currentTheme();
  auto& abc = *nextKeyboardButton_;
  abc.addTarget(this, &EmojiViewController::nextKeyboardAction, platform::ControlEventTouchUpInside);
  abc.setBackgroundImage(theme->imageForKey("keyboardButtonImage"), platform::ControlStateNormal);
  abc.setBackgroundImage(theme->imageForKey("keyboardHighlightedButtonImage"), platform::ControlStateHighlighted);
  abc.setTitleColor(theme->colourForKey("secondaryButtonNormalTitleColour"), platform::ControlStateNormal);
  abc.setTitle("ABC", platform::ControlStateNormal);
  abc.titleLabel()->setFont(platform::Font::systemFontOfSize(16));
  candidatesContainerView_->addSubview(nextKeyboardButton_);
  view()->addSubview(candidatesContainerView_);
}

void EmojiViewController::setupCollectionView() {
  emojiView_->setBackgroundColor(Color::clear());
  // The cell class must be registered under this identifier before the grid first asks for a cell.
  emojiView_->registerCellClass<EmojiCollectionViewCell>(EMOJI_CELL_REUSE_IDENTIFIER);
  emojiView_->setCollectionDelegate(this);
  emojiView_->setDataSource(this);
  emojiView_->setShowsHorizontalScrollIndicator(false);
  view()->addSubview(emojiView_);
}

void EmojiViewController::setupBottomButtons() {
  const auto theme = ThemeManager::currentTheme();
  for (Category category : allCategories()) {
    auto button = std::make_shared<platform::Button>();
    // A missing image leaves the button without a picture, but the button is still added, so the
    // positions in bottomButtons_ keep matching the categories. Template rendering makes the
    // picture take the tint colour, which setSelectedButton changes to show the selection.
    if (auto image = platform::Image::named(baseImageName(category))) {
      button->setImage(image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate),
                       platform::ControlStateNormal);
    }
    button->setTintColor(theme->colourForKey("secondaryButtonNormalTitleColour"));
    button->addTarget(this, &EmojiViewController::bottomButtonPressed, platform::ControlEventTouchDown);
    button->setBackgroundColor(theme->colourForKey("secondaryButtonColour"));
    // The tag carries the category's raw value; bottomButtonPressed turns it back into a category
    // and stores it as the setting.
    button->setTag(static_cast<long>(category));
    view()->addSubview(button);
    bottomButtons_.push_back(button);
  }
  deleteButton_->setImage(theme->imageForKey("backspaceNormal"), platform::ControlStateNormal);
  deleteButton_->setBackgroundImage(theme->imageForKey("keyboardButtonImage"), platform::ControlStateNormal);
  deleteButton_->setBackgroundImage(theme->imageForKey("keyboardHighlightedButtonImage"),
                                    platform::ControlStateHighlighted);
  // Every firing of the key's repeat, the first at touch down included, deletes one character.
  std::weak_ptr<EmojiViewController> weakSelf = sharedSelf();
  deleteButton_->setRepeatingCallback([weakSelf] {
    if (auto self = weakSelf.lock()) {
      self->deleteBackward();
    } else {
      platform::systemLog("emoji board: the delete key dropped: the emoji board is gone");
    }
  });
  view()->addSubview(deleteButton_);
}

void EmojiViewController::deleteBackward() {
  auto h = host();
  if (!h) return;
  // Deletes through the host's document proxy and not through inputReceiver_, so the key works
  // even when there is no engine.
  if (auto proxy = h->providedTextDocumentProxy()) proxy->deleteBackward();
}

void EmojiViewController::setBackgroundBlurView(std::shared_ptr<platform::VisualEffectView> blur) {
  // The previous blur view is taken out first, otherwise each change of appearance would lay
  // another blur over the last. The new one must not be null, and it gets the image view's bounds
  // as they are at this moment.
  if (backgroundBlurView_) backgroundBlurView_->removeFromSuperview();
  backgroundBlurView_ = std::move(blur);
  backgroundImageView_->addSubview(backgroundBlurView_);
  backgroundBlurView_->setFrame(backgroundImageView_->bounds());
}

void EmojiViewController::updateKeyboardAppearance(platform::KeyboardAppearance appearance) {
  const auto style = appearance == platform::KeyboardAppearance::Dark ? platform::BlurEffectStyle::Dark
                                                                      : platform::BlurEffectStyle::Light;
  setBackgroundBlurView(std::make_shared<platform::VisualEffectView>(platform::BlurEffect{style}));
}

void EmojiViewController::textDidChange(platform::HostTextField*) {
  auto h = host();
  if (!h) return;
  auto proxy = h->providedTextDocumentProxy();
  if (!proxy) return;
  // A field that states no appearance leaves the current blur as it is.
  if (const auto appearance = proxy->textInputTraits().keyboardAppearance) updateKeyboardAppearance(*appearance);
}

// --- Categories and selection ---

void EmojiViewController::bottomButtonPressed(platform::Control* sender) {
  // Matching by pointer proves that the sender is one of the category buttons before its tag is
  // read. A null or foreign sender matches nothing and changes nothing.
  auto it = std::find_if(bottomButtons_.begin(), bottomButtons_.end(),
                         [sender](const auto& button) { return button.get() == sender; });
  if (it == bottomButtons_.end()) return;
  setSelectedButton(*it);
  const auto category = categoryFromRawValue(sender->tag());
  if (!category) return;
  setDisplayCategory(*category);
  OrvalaExtensionSettingsManager().setEmojiSelectedCategory(sender->tag());
}

void EmojiViewController::setSelectedButton(std::shared_ptr<platform::Button> button) {
  const auto theme = ThemeManager::currentTheme();
  // The old button gets its normal colours back before the new one is highlighted. Pressing the
  // selected button again resets and then highlights it, so it ends up selected; passing null just
  // clears the selection.
  if (selectedButton_) {
    selectedButton_->setBackgroundColor(theme->colourForKey("secondaryButtonColour"));
    selectedButton_->setTintColor(theme->colourForKey("secondaryButtonNormalTitleColour"));
  }
  selectedButton_ = std::move(button);
  if (selectedButton_) {
    selectedButton_->setBackgroundColor(theme->colourForKey("secondaryButtonTintColour"));
    // A light tint preference gives grey 0, black at 80% opacity; otherwise grey is 1, which is
    // white at the same opacity.
    const Float grey = theme->preferredContentTint() == PreferredContentTint::Light ? 0 : 1;
    selectedButton_->setTintColor(Color::fromRGBA(grey, grey, grey, 0.8));
  }
}

void EmojiViewController::setDisplayCategory(Category category) {
  // The offset must be saved under the old category before displayCategory_ changes, or it would
  // be filed under the new one. Choosing the category already shown saves and restores the same
  // offset, and for LastUsed also takes a fresh copy of the most-used list.
  contentOffsets_[displayCategory_] = emojiView_->contentOffset();
  displayCategory_ = category;
  displayEmojiForCategory(category);
}

void EmojiViewController::displayEmojiForCategory(Category category) {
  // Undoes the lock that an earlier LastUsed page may have left; only that page turns scrolling
  // off.
  emojiView_->setScrollEnabled(true);
  if (category == Category::LastUsed) {
    // A copy taken now: the page keeps its order while emoji are picked from it.
    _emojiForDisplay = mostUsedEmoji_->emoji();
    emojiView_->setScrollEnabled(false);
  } else {
    _emojiForDisplay = tableOf(category);
  }
  const auto saved = contentOffsets_.find(category);
  // A category with no saved offset starts at the top left.
  emojiView_->setContentOffset(saved != contentOffsets_.end() ? saved->second : platform::Point{0, 0});
  emojiView_->reloadData();
}

void EmojiViewController::didSelectItemAtIndexPath(platform::CollectionView& collectionView,
                                                   platform::IndexPath indexPath) {
  const int item = indexPath.item;
  // The index is checked against the list now displayed, because that list is replaced on every
  // category change.
  if (item < 0 || item >= static_cast<int>(_emojiForDisplay.size())) return;
  // A copy, so the text stays valid through the calls below even if one of them leads to the
  // displayed list being replaced.
  const std::string emoji = _emojiForDisplay[static_cast<std::size_t>(item)];
  if (auto receiver = inputReceiver_.lock()) {
    receiver->insertText(emoji);
  } else {
    platform::systemLog("emoji board: an emoji dropped: the input receiver is gone");
  }
  // The pick is counted even when the receiver has gone. The visible LastUsed page doesn't change,
  // since it shows its own copy; the new count can show the next time that category is displayed.
  mostUsedEmoji_->add(emoji);
  collectionView.deselectItemAtIndexPath(indexPath, false);
}

void EmojiViewController::handleCandidateSelectedEvent(Candidates&, const Candidate& receivedClickOnCandidate) {
  if (auto receiver = inputReceiver_.lock()) {
    // Types the candidate's text as it stands. Unlike a pick from the grid, this one isn't added
    // to the most-used emoji.
    receiver->insertText(receivedClickOnCandidate.text);
  } else {
    platform::systemLog("emoji board: a chosen candidate dropped: the input receiver is gone");
  }
}

}  // namespace orvala
