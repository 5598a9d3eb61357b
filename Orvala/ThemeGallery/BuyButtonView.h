#pragma once
// The install button of a theme pack: a rounded label reading "INSTALL" with a "+" mark
// (LabelWithInsetsAndCross, InsetLabels.h) and, while the pack downloads, a 30-point circular
// progress ring over the label's right end. It stands in each pack's section header of the
// gallery and on the pack's preview pages.
//
// States (BuyButtonState): Initial (blue install text with the cross) -> a tap -> Downloading 0
// (the label fades out, the ring fades in and spins; with shouldSkipInstallStep false the first
// tap only turns the label green, Confirm, and the second one starts). The owner moves it on by
// handing the pack over again (updateForThemePack): Downloading with each fraction (the ring
// fills), Installed (grey label), or Initial again after a failed install. Taps while
// Downloading or Installed do nothing.
//
// Installing: updateForThemePack makes a tap hand the pack's ID to the data source set with
// setDataSource (IAPDataSource::installThemePack), which marks the pack Downloading at once so
// every button bound to it follows; when it refuses (no details for the pack, no store, an
// install of it already running) the button steps back to what the pack's state says.
//
// Main thread only. Made with make(); the button owns its label, ring, recogniser and callback,
// and holds the data source weakly.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Orvala/ThemeGallery/InsetLabels.h"
#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "Platform/ui/controls/CircularProgressView.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"
#include "Platform/ui/views/View.h"

namespace orvala {

class IAPDataSource;

struct BuyButtonState {
  enum class Kind { Initial, Confirm, Waiting, Downloading, Installed };
  Kind kind = Kind::Initial;
  // Done, 0...1, while Downloading; 0 or less spins.
  float fraction = 0;

  static BuyButtonState Initial() { return {Kind::Initial, 0}; }
  static BuyButtonState Confirm() { return {Kind::Confirm, 0}; }
  static BuyButtonState Waiting() { return {Kind::Waiting, 0}; }
  static BuyButtonState Downloading(float fraction) { return {Kind::Downloading, fraction}; }
  static BuyButtonState Installed() { return {Kind::Installed, 0}; }
  friend bool operator==(const BuyButtonState&, const BuyButtonState&) = default;
};

class BuyButtonView : public platform::View {
 public:
  static std::shared_ptr<BuyButtonView> make(platform::Rect frame = {});
  // Use make(); the set-up runs there.
  explicit BuyButtonView(platform::Rect frame);

  // The pack the button stands for; set by the owner, never read by the button.
  const std::optional<std::string>& productID() const { return productID_; }
  void setProductID(std::optional<std::string> productID) { productID_ = std::move(productID); }

  const std::shared_ptr<LabelWithInsetsAndCross>& buyLabel() const { return buyLabel_; }
  const std::shared_ptr<platform::CircularProgressView>& downloadProgressView() const { return downloadProgressView_; }
  const std::shared_ptr<platform::TapGestureRecognizer>& tapGestureRecognizer() const { return tapGestureRecognizer_; }

  const std::function<void()>& callback() const { return callback_; }
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

  // True (the default): the first tap starts the download; false: it asks for a second tap.
  bool shouldSkipInstallStep() const { return shouldSkipInstallStep_; }
  void setShouldSkipInstallStep(bool skip) { shouldSkipInstallStep_ = skip; }
  // Whether changes to Initial, Confirm and Installed fade over 0.2 s (false: at once).
  bool shouldAnimate() const { return shouldAnimate_; }
  void setShouldAnimate(bool animate) { shouldAnimate_ = animate; }

  // Replaces every state's colour and tints the ring; none: the states' own colours again, and
  // the ring blue.
  const std::optional<platform::Color>& forcedButtonColour() const { return forcedButtonColour_; }
  void setForcedButtonColour(std::optional<platform::Color> colour);

  const BuyButtonState& currentButtonState() const { return currentButtonState_; }
  // Shows the state; every assignment, also of the state it has, re-runs the display.
  void setCurrentButtonState(BuyButtonState state);
  // True exactly in Initial.
  bool shouldDisplayTopCross() const { return currentButtonState_.kind == BuyButtonState::Kind::Initial; }

  // The data source that installs the pack a tap hands over (held weakly).
  void setDataSource(std::weak_ptr<IAPDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  // Stands for `pack`: a tap installs it, and the state follows the pack's (Available ->
  // Initial, Downloading f -> Downloading f, Installed -> Installed).
  void updateForThemePack(const ThemePack& pack);

  // Restyle the ring (no icon; tint grey or blue unless a colour is forced); state and progress
  // stay.
  void pauseDownloadProgress();
  void resumeDownloadProgress();

  // The tap's action: see the header comment.
  void tapReceived();
  // true: on along the install (Initial -> Confirm or Downloading 0, Confirm and Waiting ->
  // Downloading 0, Downloading -> Installed); false: back (Confirm and Downloading -> Initial).
  void advanceToNextState(bool forward);

  void updateConstraints() override;

  // The texts shown: "INSTALL" and, once installed, "INSTALLED" (localised, in capitals).
  static std::string installText();
  static std::string installedText();
  // The states' own colours.
  static platform::Color stateColour(BuyButtonState::Kind kind);

 private:
  void setup();
  void displayCurrentState();
  void fadeLabelOutAndRingIn();
  void showLabelledState();
  platform::Color shownColour(BuyButtonState::Kind kind) const;

  std::optional<std::string> productID_;
  std::shared_ptr<LabelWithInsetsAndCross> buyLabel_;
  std::shared_ptr<platform::CircularProgressView> downloadProgressView_;
  std::function<void()> callback_ = [] {};
  std::shared_ptr<platform::TapGestureRecognizer> tapGestureRecognizer_;
  bool shouldSkipInstallStep_ = true;
  bool shouldAnimate_ = false;
  std::optional<platform::Color> forcedButtonColour_;
  BuyButtonState currentButtonState_ = BuyButtonState::Initial();
  std::weak_ptr<IAPDataSource> dataSource_;
  bool constraintsInstalled_ = false;
};

}  // namespace orvala
