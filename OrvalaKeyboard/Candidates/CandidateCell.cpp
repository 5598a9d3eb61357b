#include "OrvalaKeyboard/Candidates/CandidateCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"

namespace orvala {

using platform::Color;
using platform::Float;
using platform::Font;
using platform::Label;
using platform::Rect;
using platform::Size;

namespace {

std::string logText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04.2f", std::log10(static_cast<double>(value)));
  return buffer;
}

void setUpDebugLabel(Label& label, platform::TextAlignment alignment) {
  label.setFont(ThemeManager::currentTheme()->fontForKey("font", 10));
  label.setBackgroundColor(Color::clear());
  label.setLineBreakMode(platform::LineBreakMode::ByCharWrapping);
  label.setMinimumScaleFactor(0.5);
  label.setAdjustsFontSizeToFitWidth(true);
  label.setTextAlignment(alignment);
}

}  // namespace

CandidateCell::CandidateCell(Rect frame)
    : platform::CollectionViewCell(frame),
      label_(std::make_shared<Label>()),
      scoreLabel_(std::make_shared<Label>()),
      pWLabel_(std::make_shared<Label>()),
      pEgivenWLabel_(std::make_shared<Label>()) {
  const auto theme = ThemeManager::currentTheme();
  label_->setFont(theme->fontForKey("font", label_->font().pointSize()));
  // Set once against the size the label starts with, so that the text can shrink to about
  // MIN_FONT_SIZE points at the size it is measured at.
  label_->setMinimumScaleFactor(MIN_FONT_SIZE / label_->font().pointSize());
  label_->setAdjustsFontSizeToFitWidth(true);
  label_->setTextAlignment(platform::TextAlignment::Center);
  label_->setNumberOfLines(1);
  label_->setBaselineAdjustment(platform::BaselineAdjustment::AlignCenters);
  label_->setBackgroundColor(Color::clear());
  label_->setLineBreakMode(platform::LineBreakMode::ByTruncatingMiddle);
  if (DEBUG_UI_COLORS) {
    setBackgroundColor(Color::fromRGBA(0, 0, 1, 0.2));
    label_->setBackgroundColor(Color::fromRGBA(0, 0, 0, 0.5));
  }
  if (DEVELOPMENT && OrvalaSharedSettingsManager().showDebugScores()) {
    debugScores_ = true;
    setUpDebugLabel(*scoreLabel_, platform::TextAlignment::Left);
    setUpDebugLabel(*pEgivenWLabel_, platform::TextAlignment::Left);
    setUpDebugLabel(*pWLabel_, platform::TextAlignment::Right);
  }
}

CandidateCell::CandidateCell(Rect frame, Float height) : CandidateCell(frame) {
  this->height = height;
  label_->setTextColor(ThemeManager::currentTheme()->colourForKey("candidateNormalTextColour"));
}

void CandidateCell::attachLabels() {
  if (weak_from_this().expired() || label_->superview().get() == this) return;
  addSubview(label_);
  if (debugScores_) {
    addSubview(scoreLabel_);
    addSubview(pEgivenWLabel_);
    addSubview(pWLabel_);
  }
}

void CandidateCell::didMoveToSuperview() {
  platform::CollectionViewCell::didMoveToSuperview();
  attachLabels();
}

bool CandidateCell::showsDebugScores() const { return DEVELOPMENT && debugScores_; }

void CandidateCell::updateCandidate(const Candidate& candidate) {
  text_ = needsQuotes ? "\u201C" + candidate.text + "\u201D" : candidate.text;
  label_->setText(isEmoji(text_) ? emojiPresentationForm(text_) : text_);
  if (DEVELOPMENT) {
    scoreLabel_->setText(logText(candidate.score));
    pWLabel_->setText(logText(candidate.pW));
    pEgivenWLabel_->setText(logText(candidate.pEgivenW));
  }
  scoreLabel_->sizeToFit();
}

void CandidateCell::layoutSubviews() {
  platform::CollectionViewCell::layoutSubviews();
  attachLabels();
  const Rect b = bounds();
  label_->setCenter({b.size.width / 2, b.size.height / 2});
  // Whole points outwards, so the text is not drawn across pixel boundaries.
  label_->setFrame(platform::integralRect(label_->frame()));
  if (showsDebugScores()) {
    const Float w = frame().size.width, h = frame().size.height;
    pEgivenWLabel_->setFrame(Rect(0, 0, w * 0.5 - 3, h * 0.5));
    pWLabel_->setFrame(Rect(w * 0.5 + 3, 0, w * 0.5 - 3, h * 0.5));
    scoreLabel_->setFrame(Rect(0, h * 0.5, w, h * 0.5));
  }
}

void CandidateCell::applyStyle(bool quotes, const char* textColourKey, const char* fontKey,
                               const char* backgroundColourKey) {
  const auto theme = ThemeManager::currentTheme();
  needsQuotes = quotes;
  label_->setTextColor(theme->colourForKey(textColourKey));
  label_->setFont(theme->fontForKey(fontKey, label_->font().pointSize()));
  setBackgroundColor(theme->colourForKey(backgroundColourKey));
  defaultBackgroundColour = theme->colourForKey(backgroundColourKey);
  label_->sizeToFit();
}

void CandidateCell::setFaded() {
  applyStyle(false, "candidateFadedTextColour", "font", "candidateFadedBackgroundColour");
}

void CandidateCell::setNormal() {
  applyStyle(false, "candidateNormalTextColour", "font", "candidateNormalBackgroundColour");
}

void CandidateCell::setOriginalEntry() {
  applyStyle(true, "candidateOriginalEntryTextColour", "font", "candidateOriginalEntryBackgroundColour");
}

void CandidateCell::setOriginalEntrySelected() {
  applyStyle(true, "candidateHighlightedTextColour", "fontThick", "candidateHighlightedBackgroundColour");
}

void CandidateCell::setFirstCandidate() {
  applyStyle(false, "candidateHighlightedTextColour", "fontThick", "candidateHighlightedBackgroundColour");
}

void CandidateCell::setHighlighted(bool highlighted) {
  platform::CollectionViewCell::setHighlighted(highlighted);
  setBackgroundColor(highlighted ? ThemeManager::currentTheme()->colourForKey("candidateHighlightedBackgroundColour")
                                 : defaultBackgroundColour);
}

Size CandidateCell::layoutCellForContentSize(int count, Float frameWidth) {
  const Float n = static_cast<Float>(std::max(count, 1));
  minimumWidthFromViewWidth = frameWidth / n;
  maximumWidthFromViewWidth = n < 3 ? frameWidth / n : frameWidth / 3;

  const Font& current = label_->font();
  label_->setFont(Font::withName(current.fontName(), MAX_FONT_SIZE).value_or(Font::systemFontOfSize(MAX_FONT_SIZE)));
  label_->sizeToFit();
  const Size natural = label_->bounds().size;

  const bool emoji = isEmoji(text());
  const Float padding = emoji ? CANDIDATE_EMOJI_PADDING : CANDIDATE_TEXT_PADDING;
  const Float least = emoji ? MINIMUM_EMOJI_CANDIDATE_WIDTH : MINIMUM_TEXT_CANDIDATE_WIDTH;
  Float w = std::max(natural.width, std::floor(minimumWidthFromViewWidth - 2 * padding));
  w = std::max(w, least);
  w = std::min(w, std::floor(maximumWidthFromViewWidth - 2 * padding));

  Rect b = label_->bounds();
  b.size = Size{w, natural.height};
  label_->setBounds(b);
  return Size{w + 2 * padding, height};
}

}  // namespace orvala
