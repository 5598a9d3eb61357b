// The keyboard's process beside the app in the gallery's cross-process tests: it reads the theme
// the shared settings select, from the built-in themes or the selected pack in the shared
// container, as the keyboard does when it starts, and draws keys with it into a PNG.
//   keyboard_theme_helper RESOURCES_FOLDER OUT.png
// Prints "theme <name> pack <pack or none>". The platform root comes from ORVALA_ROOT.
#include <iostream>
#include <string>

#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/render/Render.h"
#include "Platform/ui/controls/ImageView.h"

namespace {

using platform::Rect;

constexpr platform::Float kWidth = 320, kHeight = 172, kKeyWidth = 28, kKeyHeight = 38, kGap = 4;

void addKeys(platform::View& board, const orvala::Theme& theme) {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  platform::Float y = 12;
  for (const std::string row : rows) {
    platform::Float x = (kWidth - row.size() * kKeyWidth - (row.size() - 1) * kGap) / 2;
    for (char letter : row) {
      const Rect frame(x, y, kKeyWidth, kKeyHeight);
      auto face = std::make_shared<platform::ImageView>(frame);
      face->setImage(theme.imageForKey("keyboardButtonImage"));
      board.addSubview(face);
      auto key = orvala::KeyboardKeyButton::make(frame);
      key->label()->setText(std::string(1, letter));
      key->label()->setFont(theme.fontForKey("font", 20));
      board.addSubview(key);
      x += kKeyWidth + kGap;
    }
    y += kKeyHeight + 14;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: keyboard_theme_helper RESOURCES_FOLDER OUT.png\n";
    return 2;
  }
  platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
  platform::Bundle::setMainBundlePath(argv[1]);
  orvala::ThemeManager::loadTheme();
  const auto theme = orvala::ThemeManager::currentTheme();
  const auto& pack = orvala::ThemeManager::sharedManager().currentThemePack();
  std::cout << "theme " << theme->name() << " pack " << pack.value_or("none") << std::endl;

  auto board = std::make_shared<platform::View>(Rect(0, 0, kWidth, kHeight));
  auto background = std::make_shared<platform::ImageView>(Rect(0, 0, kWidth, kHeight));
  background->setImage(theme->imageForKey("backgroundImage"));
  board->addSubview(background);
  addKeys(*board, *theme);
  platform::Canvas canvas(platform::Size{kWidth, kHeight}, 2);
  canvas.paint(*board, platform::LayerValuesSource::Model);
  return canvas.writePNG(argv[2]) ? 0 : 1;
}
