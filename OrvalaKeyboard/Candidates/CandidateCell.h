#pragma once
// One item of the candidate bar: a collection-view cell that shows one candidate as a single
// centred line, coloured and set by the candidate's role (faded, normal, literal entry, literal
// entry selected, selected candidate), and that works out its own width from the number of items
// and the bar's width.
//
// The bar uses the class twice over: for the cells on screen it calls one style, then
// updateCandidate, then layoutCellForContentSize; for its one sizing cell only needsQuotes,
// updateCandidate and layoutCellForContentSize, whose answer is the item's size.
//
// Widths: every candidate is measured at MAX_FONT_SIZE. With n items in a bar F points wide, a
// label is as wide as its text, but at least ⌊F ÷ n − 2p⌋ and the kind's minimum, and at most
// ⌊F ÷ min(n, 3) − 2p⌋ (the upper bound wins); p is the kind's padding on each side. A text that
// still does not fit shrinks down to MIN_FONT_SIZE and is then cut in the middle.
//
// Colours and fonts come from the current theme (ThemeManager::currentTheme) by key. In
// development builds with the shared "showdebugscores" setting on, three small labels show the
// base-10 logarithms of the candidate's numbers. Main thread only.

#include <memory>
#include <string>

#include "OrvalaKeyboard/Foundation/Candidate.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/lists/CollectionViewCell.h"

namespace orvala {

class CandidateCell : public platform::CollectionViewCell {
 public:
  using Float = platform::Float;

  static constexpr Float MINIMUM_TEXT_CANDIDATE_WIDTH = 44;
  static constexpr Float MINIMUM_EMOJI_CANDIDATE_WIDTH = 36;
  static constexpr Float CANDIDATE_TEXT_PADDING = 4;
  static constexpr Float CANDIDATE_EMOJI_PADDING = 2;
  static constexpr Float MAX_FONT_SIZE = 20;
  static constexpr Float MIN_FONT_SIZE = 8;

  // The cell the collection view makes for reuse (height 0).
  explicit CandidateCell(platform::Rect frame = {});
  // The sizing cell: items are `height` high, and the label is in the normal text colour.
  CandidateCell(platform::Rect frame, Float height);

  Float height = 0;
  // Set by every layoutCellForContentSize: the bar's width shared by the items, and the most
  // an item may take.
  Float minimumWidthFromViewWidth = 20;
  Float maximumWidthFromViewWidth = 105;
  // When true the text is shown (and measured) between curly quotation marks.
  bool needsQuotes = false;
  // The background to return to when the highlight ends; every style sets it.
  platform::Color defaultBackgroundColour;

  const std::shared_ptr<platform::Label>& label() const { return label_; }
  const std::shared_ptr<platform::Label>& scoreLabel() const { return scoreLabel_; }
  const std::shared_ptr<platform::Label>& pWLabel() const { return pWLabel_; }
  const std::shared_ptr<platform::Label>& pEgivenWLabel() const { return pEgivenWLabel_; }
  // The text shown: the candidate's, between “ and ” when quoted ("" before any candidate). An
  // emoji is drawn in its emoji presentation (see emojiPresentationForm), but this is its text.
  const std::string& text() const { return text_; }

  // Shows the candidate (between “ and ” when needsQuotes).
  void updateCandidate(const Candidate& candidate);

  // The styles: each sets needsQuotes, the text colour, the font (at the label's current size),
  // the background and defaultBackgroundColour, then sizes the label to its text.
  void setFaded();                  // nothing is selected
  void setNormal();                 // an unselected candidate
  void setOriginalEntry();          // the literal entry, not selected
  void setOriginalEntrySelected();  // the literal entry, selected
  void setFirstCandidate();         // the selected candidate

  // While highlighted the background is the theme's highlighted candidate colour, otherwise
  // defaultBackgroundColour.
  void setHighlighted(bool highlighted) override;

  // Sizes the label for `count` items in a bar `frameWidth` wide and returns the item's size
  // (label width plus padding, `height`). A count of 0 is taken as 1.
  platform::Size layoutCellForContentSize(int count, Float frameWidth);

  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  void applyStyle(bool quotes, const char* textColourKey, const char* fontKey, const char* backgroundColourKey);
  // The labels join the cell once it is owned by a shared pointer (never in its constructor).
  void attachLabels();
  bool showsDebugScores() const;

  std::shared_ptr<platform::Label> label_;
  std::shared_ptr<platform::Label> scoreLabel_;
  std::shared_ptr<platform::Label> pWLabel_;
  std::shared_ptr<platform::Label> pEgivenWLabel_;
  bool debugScores_ = false;
  std::string text_;
};

}  // namespace orvala
