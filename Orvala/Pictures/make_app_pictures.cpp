// Draws the app's pictures (the tutorial's keyboard, candidate bar, gestures, mini keyboard, globe
// key and closing icons, the background, the logo, the theme gallery's and previews' checkmark,
// the gallery's padlock and the missing-preview picture) with the platform's views and writes them
// as "@2x" PNG files into the folder given, Resources/App in the sources:
//   build/release/Orvala/orvala-app-pictures Resources/App
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/render/Render.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/text/Font.h"
#include "Platform/ui/views/View.h"

namespace {

using platform::Color;
using platform::Float;
using platform::Rect;
using platform::View;

// Takes the colour as 0xRRGGBB and scales each byte to 0...1: 0xFF0000 gives red 1, green 0, blue
// 0. Opacity is separate, so the top byte of `hex` is ignored.
Color rgb(unsigned hex, Float alpha = 1) {
  return Color::fromRGBA(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

// A view that draws with a function.
class Drawing : public View {
 public:
  Drawing(Rect frame, std::function<void(platform::GraphicsContext&, Rect)> draw)
      : View(frame), draw_(std::move(draw)) {}
  // Hands on the rect it is given. The globe drawings place themselves by it; the cross, checkmark
  // and padlock ignore it and use fixed coordinates, so their frames and their numbers must change
  // together.
  void drawRect(platform::GraphicsContext& context, Rect rect) override { draw_(context, rect); }

 private:
  std::function<void(platform::GraphicsContext&, Rect)> draw_;
};

// The building block of most pictures. A radius of half the side makes a circle, as with 24 on the
// 48-point icons or 180 on the 360-point disc of the background.
std::shared_ptr<View> box(Rect frame, const Color& color, Float radius = 0) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(color);
  view->layer()->setCornerRadius(radius);
  return view;
}

std::shared_ptr<platform::Label> text(const std::string& value, Rect frame, Float size, const Color& color,
                                      bool bold = false) {
  auto label = std::make_shared<platform::Label>(frame);
  label->setText(value);
  // When the named font is not found the system font of the same size stands in, and `bold` then
  // has no effect. The pictures can therefore differ between machines with different fonts.
  label->setFont(platform::Font::withName(bold ? "DejaVuSans-Bold" : "DejaVuSans", size)
                     .value_or(platform::Font::systemFontOfSize(size)));
  label->setTextColor(color);
  label->setTextAlignment(platform::TextAlignment::Center);
  label->setNumberOfLines(0);
  return label;
}

// A keyboard key with its letter.
std::shared_ptr<View> key(Rect frame, const std::string& letter, const Color& face = rgb(0xFFFFFF), Float size = 20) {
  // The label's frame is in the key's own coordinates, hence the origin 0, 0: it covers the whole
  // face, and the centred text lands in the middle.
  auto k = box(frame, face, 5);
  k->addSubview(text(letter, Rect(0, 0, frame.size.width, frame.size.height), size, rgb(0x1A1A1A)));
  return k;
}

// Scales with the shorter side of `r`: a 42-point key gives a radius of 13.44, the 64-point
// picture one of 20.48. The line width stays 1.6 at both sizes.
void drawGlobe(platform::GraphicsContext& c, Rect r, const Color& ink) {
  const Float cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
  const Float radius = std::min(r.size.width, r.size.height) * 0.32;
  c.setStrokeColor(ink);
  c.setLineWidth(1.6);
  c.beginPath();
  c.addEllipseInRect(Rect(cx - radius, cy - radius, 2 * radius, 2 * radius));
  c.strokePath();
  c.beginPath();
  // The inner ellipse is 0.9 radii wide and as tall as the circle, so it touches the circle at top
  // and bottom and reads as a pair of meridians.
  c.addEllipseInRect(Rect(cx - radius * 0.45, cy - radius, radius * 0.9, 2 * radius));
  c.strokePath();
  c.beginPath();
  c.moveTo({cx - radius, cy});
  c.lineTo({cx + radius, cy});
  c.moveTo({cx, cy - radius});
  c.lineTo({cx, cy + radius});
  // At half a radius from the centre the circle is 0.866 radii wide to either side, so lines of
  // 0.85 end just inside it.
  c.moveTo({cx - radius * 0.85, cy - radius * 0.5});
  c.lineTo({cx + radius * 0.85, cy - radius * 0.5});
  c.moveTo({cx - radius * 0.85, cy + radius * 0.5});
  c.lineTo({cx + radius * 0.85, cy + radius * 0.5});
  c.strokePath();
}

// Lays out three centred letter rows and a bottom row, 54 points apart. The rows start at 10, 64,
// 118 and 172, and the last ends at 214 within the height of 216; a taller key or a larger gap
// would run off the picture.
std::shared_ptr<View> keyboardPicture() {
  const Float W = 375, H = 216;
  auto root = box(Rect(0, 0, W, H), rgb(0xD1D4DA));
  const std::vector<std::string> rows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const Float keyW = 31.5, keyH = 42, gap = 6;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Ten keys take 10 * 31.5 + 9 * 6 = 369 points, which leaves a margin of 3 on both sides. Nine
    // keys take 331.5 and start at 21.75.
    const Float rowWidth = rows[r].size() * keyW + (rows[r].size() - 1) * gap;
    Float x = (W - rowWidth) / 2;
    for (char letter : rows[r]) {
      root->addSubview(key(Rect(x, 10 + r * (keyH + 12), keyW, keyH), std::string(1, letter)));
      x += keyW + gap;
    }
  }
  // The side keys share the third row with its seven letters, which run from 59.25 to 315.75.
  // These two cover 3 to 45 and 330 to 372, so they stay clear of the letters and line up with the
  // first row's outer edges.
  root->addSubview(key(Rect(3, 10 + 2 * (keyH + 12), 42, keyH), "\xE2\x87\xA7", rgb(0xADB3BC)));
  root->addSubview(key(Rect(W - 45, 10 + 2 * (keyH + 12), 42, keyH), "\xE2\x8C\xAB", rgb(0xADB3BC)));
  const Float bottom = 10 + 3 * (keyH + 12);
  auto globe = box(Rect(3, bottom, 42, keyH), rgb(0xADB3BC), 5);
  globe->addSubview(std::make_shared<Drawing>(
      Rect(0, 0, 42, keyH), [](platform::GraphicsContext& c, Rect r) { drawGlobe(c, r, rgb(0x1A1A1A)); }));
  root->addSubview(globe);
  // The bottom row keeps the 6-point gap: the globe ends at 45, then come 51 to 93, 99 to 285 and
  // 291 to 372. Widening one key means moving its neighbours.
  root->addSubview(key(Rect(51, bottom, 42, keyH), "123", rgb(0xADB3BC), 15));
  root->addSubview(key(Rect(99, bottom, 186, keyH), "space", rgb(0xFFFFFF), 15));
  root->addSubview(key(Rect(291, bottom, 81, keyH), "return", rgb(0xADB3BC), 15));
  return root;
}

// Divides the bar into three columns of 125 points and marks the middle word. The highlight, the
// words and the dividers are all centred on y = 15.5, so a change to one height needs the others
// to follow.
std::shared_ptr<View> candidatesPicture() {
  const Float W = 375, H = 44;
  auto root = box(Rect(0, 0, W, H), rgb(0xF4F5F7));
  const std::vector<std::string> words = {"\xE2\x80\x9Cgello\xE2\x80\x9D", "hello", "jello"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool chosen = i == 1;
    // The tutorial shows the bar's upper two thirds above its keyboard picture: the words sit there.
    if (chosen) root->addSubview(box(Rect(W / 3 + 6, 3, W / 3 - 12, 25), rgb(0xFFFFFF), 6));
    // Added after the highlight, since later subviews lie on top; in the other order the white box
    // would cover the chosen word.
    root->addSubview(text(words[i], Rect(i * W / 3, 0, W / 3, 31), 17, chosen ? rgb(0x1A1A1A) : rgb(0x6B6F76), chosen));
    // A divider stands at the left edge of each column but the first, at x = 125 and 250.
    if (i > 0) root->addSubview(box(Rect(i * W / 3, 7, 1, 17), rgb(0xC8CBD0)));
  }
  return root;
}

// The tutorial raises this picture behind its keyboard picture, whose top edge it overlaps by all
// but its upper band: the two hints sit in that band, the rest is clear.
std::shared_ptr<View> gesturesPicture() {
  const Float W = 320, H = 340;
  // A plain view with no background colour, so the area outside the cards stays clear in the PNG.
  auto root = std::make_shared<View>(Rect(0, 0, W, H));
  const std::vector<std::string> hints = {"\xE2\x86\x90  swipe left to delete a word",
                                          "swipe right to type a space  \xE2\x86\x92"};
  for (std::size_t i = 0; i < hints.size(); ++i) {
    // The cards start at y = 4 and 46 and are 36 tall, so the hints end at 82 of the 340 points. A
    // third card would end at 124 and reach further into the part meant to stay clear.
    auto card = box(Rect(0, 4 + i * 42, W, 36), rgb(0xFFFFFF, 0.14), 10);
    card->layer()->setBorderWidth(1);
    card->layer()->setBorderColor(rgb(0xFFFFFF, 0.5));
    card->addSubview(text(hints[i], Rect(0, 0, W, 36), 15, rgb(0xFFFFFF)));
    root->addSubview(card);
  }
  return root;
}

std::shared_ptr<View> miniKeyboardPicture() {
  const Float W = 375, H = 110;
  auto root = box(Rect(0, 0, W, H), rgb(0xD1D4DA));
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const Float stripW = W - 8;
  auto strip = box(Rect(4, 10, stripW, 44), rgb(0xFFFFFF), 6);
  // Splits the 367-point strip evenly among the 26 letters, about 14.1 points each. The position
  // is multiplied out before dividing and in floating point, so no rounding gathers towards the
  // right end.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    strip->addSubview(text(std::string(1, letters[i]),
                           Rect(i * stripW / letters.size(), 0, stripW / letters.size(), 44), 11, rgb(0x1A1A1A)));
  }
  root->addSubview(strip);
  // The lower keys span 4 to 64, 70 to 305 and 311 to 371, which keeps 6-point gaps and the
  // strip's 4-point side margins.
  root->addSubview(key(Rect(4, 62, 60, 40), "123", rgb(0xADB3BC), 15));
  root->addSubview(key(Rect(70, 62, 235, 40), "space", rgb(0xFFFFFF), 15));
  root->addSubview(key(Rect(311, 62, 60, 40), "\xE2\x8C\xAB", rgb(0xADB3BC), 18));
  return root;
}

std::shared_ptr<View> globePicture() {
  auto root = box(Rect(0, 0, 64, 64), rgb(0xADB3BC), 10);
  root->addSubview(std::make_shared<Drawing>(
      Rect(0, 0, 64, 64), [](platform::GraphicsContext& c, Rect r) { drawGlobe(c, r, rgb(0x1A1A1A)); }));
  return root;
}

std::shared_ptr<View> logoPicture() {
  auto root = box(Rect(0, 0, 120, 120), rgb(0xFFFFFF, 0.12), 28);
  root->layer()->setBorderWidth(2);
  root->layer()->setBorderColor(rgb(0xFFFFFF, 0.9));
  root->addSubview(text("O", Rect(0, 8, 120, 80), 64, rgb(0xFFFFFF), true));
  // Five small keys under the letter, 17 points apart: they start at 20 and the last ends at 88 +
  // 12 = 100, which leaves 20 points free on either side of the 120.
  for (int i = 0; i < 5; ++i) root->addSubview(box(Rect(20 + i * 17, 92, 12, 8), rgb(0xFFFFFF, 0.8), 2));
  return root;
}

std::shared_ptr<View> customizationPicture() {
  const Float W = 240, H = 76;
  auto root = std::make_shared<View>(Rect(0, 0, W, H));
  const std::vector<std::pair<std::string, std::string>> items = {
      {"\xE2\x97\x90", "Themes"}, {"A\xC3\xA9", "Languages"}, {"\xE2\x9A\x99", "Settings"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Centres a 48-point icon in its 80-point column: (80 - 48) / 2 = 16, so the icons start at
    // 16, 96 and 176. The caption below spans the whole column and so shares the icon's centre.
    const Float x = i * W / 3 + (W / 3 - 48) / 2;
    auto icon = box(Rect(x, 0, 48, 48), rgb(0xFFFFFF, 0.16), 24);
    icon->layer()->setBorderWidth(1.5);
    icon->layer()->setBorderColor(rgb(0xFFFFFF, 0.9));
    icon->addSubview(text(items[i].first, Rect(0, 0, 48, 48), 20, rgb(0xFFFFFF)));
    root->addSubview(icon);
    root->addSubview(text(items[i].second, Rect(i * W / 3, 54, W / 3, 20), 12, rgb(0xFFFFFF)));
  }
  return root;
}

// The disc and the cross are both centred on 13, 13 in the 26-point square, and the disc keeps one
// point clear at the edges so its smoothed rim is not cut.
std::shared_ptr<View> cancelPicture() {
  auto root = std::make_shared<Drawing>(Rect(0, 0, 26, 26), [](platform::GraphicsContext& c, Rect) {
    c.setFillColor(rgb(0x000000, 0.35));
    c.beginPath();
    c.addEllipseInRect(Rect(1, 1, 24, 24));
    c.fillPath();
    c.setStrokeColor(rgb(0xFFFFFF));
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo({8, 8});
    c.lineTo({18, 18});
    c.moveTo({18, 8});
    c.lineTo({8, 18});
    c.strokePath();
  });
  return root;
}

// The mark of the theme in use, on its gallery tile and its preview page: drawn black, shown as a
// template in a tint.
std::shared_ptr<View> checkmarkPicture() {
  return std::make_shared<Drawing>(Rect(0, 0, 60, 60), [](platform::GraphicsContext& c, Rect) {
    c.setStrokeColor(rgb(0x000000));
    c.setLineWidth(4);
    c.beginPath();
    // The ring's 4-point line reaches 2 points beyond its path, so it covers 1 to 59 of the 60
    // points. A wider line needs a smaller ellipse or it is cut at the edge.
    c.addEllipseInRect(Rect(3, 3, 54, 54));
    c.strokePath();
    // The thicker line and round ends are set after the ring is stroked, so they apply to the tick
    // alone.
    c.setLineWidth(6);
    c.setLineCap(platform::LineCap::Round);
    c.setLineJoin(platform::LineJoin::Round);
    c.beginPath();
    c.moveTo({17, 31});
    c.lineTo({26, 40});
    c.lineTo({43, 21});
    c.strokePath();
  });
}

// What a theme preview shows when its picture could not be had: a keyboard's outline. Its
// proportions are the previews' (16 : 10); they also size the gallery's preview panel.
std::shared_ptr<View> noPreviewPicture() {
  const Float W = 320, H = 200;
  auto root = box(Rect(0, 0, W, H), rgb(0xD1D5DB), 6);
  const Float keyW = 26, gap = 6;
  const int rows[] = {10, 9, 7};
  for (int r = 0; r < 3; ++r) {
    // Ten keys take 10 * 26 + 9 * 6 = 314 points and start at 3; the rows of nine and seven start
    // at 19 and 51. The third row ends at 150, above the bar at 160.
    const Float width = rows[r] * keyW + (rows[r] - 1) * gap;
    for (int k = 0; k < rows[r]; ++k)
      root->addSubview(box(Rect((W - width) / 2 + k * (keyW + gap), 36 + r * 40, keyW, 34), rgb(0xF3F4F6), 5));
  }
  root->addSubview(box(Rect((W - 160) / 2, 160, 160, 30), rgb(0xF3F4F6), 5));
  root->addSubview(text("No Preview", Rect(0, 6, W, 24), 15, rgb(0x6B7280)));
  return root;
}

// Paints 84 bands over the dark base, their opacity rising from 0 to about 0.44. Together they are
// 672 points tall, enough to cover the 667 of the picture; a taller picture needs more bands and a
// new divisor. The two faint discs lie on top and run over the edges, where the canvas ends.
std::shared_ptr<View> backgroundPicture() {
  const Float W = 375, H = 667;
  auto root = box(Rect(0, 0, W, H), rgb(0x15263A));
  // Soft bands from the top, lighter towards the bottom.
  // One band per 8 points, each a little lighter: a smooth fall from top to bottom.
  for (int i = 0; i < 84; ++i) root->addSubview(box(Rect(0, 8 * i, W, 8), rgb(0x2B5876, 0.45 * i / 84)));
  root->addSubview(box(Rect(-120, H * 0.55, 360, 360), rgb(0xFFFFFF, 0.04), 180));
  root->addSubview(box(Rect(220, -80, 260, 260), rgb(0xFFFFFF, 0.05), 130));
  return root;
}

// The padlock over a theme that is not installed yet, in its own colours, centred on the tile.
std::shared_ptr<View> storeLockPicture() {
  return std::make_shared<Drawing>(Rect(0, 0, 36, 36), [](platform::GraphicsContext& c, Rect) {
    c.setFillColor(rgb(0x000000, 0.45));
    c.beginPath();
    c.addEllipseInRect(Rect(0, 0, 36, 36));
    c.fillPath();
    c.setStrokeColor(rgb(0xFFFFFF));
    c.setLineWidth(2.5);
    c.beginPath();
    c.moveTo({12.5, 17});
    c.lineTo({12.5, 13});
    // The arc has its centre at 18, 13 and a radius of 5.5, so its ends fall at x = 12.5 and 23.5,
    // where the two uprights stand. Moving one without the other would skew the shackle.
    c.addArc({18, 13}, 5.5, M_PI, 2 * M_PI, true);
    c.lineTo({23.5, 17});
    c.strokePath();
    // The body is filled after the shackle to hide its ends: the uprights reach down to 17 and the
    // body begins at 16.5. The keyhole comes last, or the body would cover it.
    c.setFillColor(rgb(0xFFFFFF));
    c.beginPath();
    c.addRoundedRect(Rect(10, 16.5, 16, 12), 2);
    c.fillPath();
    c.setFillColor(rgb(0x333333));
    c.beginPath();
    c.addEllipseInRect(Rect(16.5, 20, 3, 3));
    c.fillPath();
  });
}

}  // namespace

// Returns 2 for a wrong call, 1 when at least one picture could not be written and 0 otherwise, so
// a build step can stop on it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvala-app-pictures FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // Each name is the file's stem, without "@2x.png". A new picture needs a function above and an
  // entry here.
  const std::vector<std::pair<const char*, std::shared_ptr<View>>> pictures = {
      {"container-app-background", backgroundPicture()},
      {"container-image-logo", logoPicture()},
      {"container-image-keyboard", keyboardPicture()},
      {"container-image-candidates", candidatesPicture()},
      {"container-image-gestures", gesturesPicture()},
      {"container-image-minikeyboard", miniKeyboardPicture()},
      {"container-image-globe", globePicture()},
      {"settings-themes-lang", customizationPicture()},
      {"cancel-x", cancelPicture()},
      {"store-checkmark", checkmarkPicture()},
      {"store-lock", storeLockPicture()},
      {"no-theme-preview", noPreviewPicture()},
  };
  int failures = 0;
  for (const auto& [name, view] : pictures) {
    // Drawn at two pixels per point, to match the "@2x" in the name: the 375 by 667 background
    // becomes 750 by 1334 pixels.
    platform::Canvas canvas(view->bounds().size, 2);
    canvas.paint(*view);
    // A failed write is counted and the loop goes on, so one bad file does not hold back the
    // others.
    if (!canvas.writePNG(out / (std::string(name) + "@2x.png"))) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
