#include "tools/orvala-sim/src/SimulatedApp.h"

#include <algorithm>

#include "Platform/ui/GraphicsContext.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextLayout.h"

namespace orvalasim {
namespace {

using platform::Color;
using platform::Float;
using platform::Rect;

constexpr Float kStatusBarHeight = 20;
constexpr Float kTitleHeight = 44;
constexpr Float kMargin = 8;
constexpr Float kFieldHeight = 120;
constexpr Float kTextInset = 6;

// The notes screen: the title and, under it, the field.
class NotesScreen : public platform::ViewController {
 public:
  explicit NotesScreen(std::shared_ptr<NoteField> field) : field_(std::move(field)) {}

  void viewDidLoad() override {
    view()->setBackgroundColor(Color::fromRGBA(0.94, 0.94, 0.96, 1));
    title_ = std::make_shared<platform::Label>();
    title_->setText(SimulatedApp::kTitle);
    title_->setFont(platform::Font::systemFontOfSize(17));
    title_->setTextAlignment(platform::TextAlignment::Center);
    view()->addSubview(title_);
    field_->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
    field_->layer()->setCornerRadius(6);
    field_->layer()->setBorderWidth(0.5);
    field_->layer()->setBorderColor(Color::fromRGBA(0.7, 0.7, 0.72, 1));
    field_->setPlaceholder("Type here");
    view()->addSubview(field_);
  }

  void viewDidLayoutSubviews() override {
    const Float width = view()->bounds().size.width;
    title_->setFrame(Rect(0, kStatusBarHeight, width, kTitleHeight));
    field_->setFrame(Rect(kMargin, kStatusBarHeight + kTitleHeight, width - 2 * kMargin, kFieldHeight));
  }

 private:
  std::shared_ptr<NoteField> field_;
  std::shared_ptr<platform::Label> title_;
};

}  // namespace

void NoteField::drawRect(platform::GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const std::string shown = text();
  platform::TextLayoutOptions options;
  options.maxWidth = std::max<Float>(0, b.size.width - 2 * kTextInset);
  options.maxHeight = std::max<Float>(0, b.size.height - 2 * kTextInset);
  options.numberOfLines = 0;
  options.lineBreakMode = platform::LineBreakMode::ByWordWrapping;
  options.defaultFont = font();
  options.defaultColor = textColor();
  platform::AttributedString content;
  if (shown.empty() && !isEditing()) {
    content.append(placeholder().value_or(""), {std::nullopt, Color::fromRGBA(0.7, 0.7, 0.7, 1)});
  } else {
    content.append(shown);
    // The cursor, where the next character goes: a thin bar that wraps with the text.
    if (isEditing()) content.append("\u258F", {std::nullopt, Color::fromRGBA(0.2, 0.45, 0.95, 1)});
  }
  if (content.empty()) return;
  const platform::TextLayoutMetrics metrics = platform::measureText(content, options);
  context.drawText(content, Rect(kTextInset, kTextInset, options.maxWidth, metrics.size.height), options);
}

SimulatedApp::SimulatedApp() : field_(std::make_shared<NoteField>()) {
  platform::TextInputTraits traits;
  traits.autocapitalizationType = platform::TextAutocapitalizationType::sentences;
  traits.autocorrectionType = platform::TextAutocorrectionType::defaultType;
  traits.keyboardType = platform::KeyboardType::defaultType;
  traits.secureTextEntry = false;
  field_->setTextInputTraits(traits);
}

void SimulatedApp::showIn(platform::Window& window) {
  screen_ = std::make_shared<NotesScreen>(field_);
  window.setRootViewController(screen_);
  window.makeKeyAndVisible();
  window.layoutIfNeeded();
  field_->becomeFirstResponder();
}

}  // namespace orvalasim
