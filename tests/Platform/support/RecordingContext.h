/*
 * Stands in for a real drawing surface and paints nothing: a view draws into it, and each call is
 * added to one list in the order it came. A line is the operation's name followed by its numbers,
 * made by the static helpers at the end so that the same values read the same everywhere. Text
 * calls also keep their full arguments, for tests that need more than the line shows.
 */
#pragma once
// A graphics context that writes each call as a line of text, for tests of what views draw.

#include <sstream>
#include <string>
#include <vector>

#include "Platform/ui/drawing/GraphicsContext.h"

namespace platform {

class RecordingContext : public GraphicsContext {
 public:
  // Grows for as long as the object lives; a test that wants just the calls of a second drawing
  // clears it in between.
  std::vector<std::string> calls;
  // The texts and rectangles drawText was called with, in order.
  std::vector<AttributedString> texts;
  // Runs in step with texts and textOptions: drawText adds to all three, so one index names the
  // same call in each.
  std::vector<Rect> textRects;
  std::vector<TextLayoutOptions> textOptions;

  void saveState() override { calls.push_back("save"); }
  void restoreState() override { calls.push_back("restore"); }
  void concatTransform(const AffineTransform& t) override {
    calls.push_back("concat " + numbers({t.a, t.b, t.c, t.d, t.tx, t.ty}));
  }
  void setAlpha(Float alpha) override { calls.push_back("alpha " + numbers({alpha})); }
  void beginPath() override { calls.push_back("begin"); }
  void moveTo(Point p) override { calls.push_back("move " + numbers({p.x, p.y})); }
  void lineTo(Point p) override { calls.push_back("line " + numbers({p.x, p.y})); }
  void curveTo(Point c1, Point c2, Point e) override {
    calls.push_back("curve " + numbers({c1.x, c1.y, c2.x, c2.y, e.x, e.y}));
  }
  void addArc(Point c, Float r, Float start, Float end, bool clockwise) override {
    calls.push_back("arc " + numbers({c.x, c.y, r, start, end}) + (clockwise ? " cw" : " ccw"));
  }
  void addRect(Rect r) override { calls.push_back("rect " + rect(r)); }
  void addRoundedRect(Rect r, Float radius) override {
    calls.push_back("rounded " + rect(r) + " " + numbers({radius}));
  }
  void addEllipseInRect(Rect r) override { calls.push_back("ellipse " + rect(r)); }
  void closePath() override { calls.push_back("close"); }
  void setFillColor(const Color& c) override { calls.push_back("fillColor " + color(c)); }
  void setStrokeColor(const Color& c) override { calls.push_back("strokeColor " + color(c)); }
  void setLineWidth(Float w) override { calls.push_back("lineWidth " + numbers({w})); }
  // Records that a cap was set but not which one; joins are treated alike.
  void setLineCap(LineCap) override { calls.push_back("lineCap"); }
  void setLineJoin(LineJoin) override { calls.push_back("lineJoin"); }
  void fillPath() override { calls.push_back("fill"); }
  void strokePath() override { calls.push_back("stroke"); }
  void clipToPath() override { calls.push_back("clip"); }
  void drawImage(const Image& image, Rect r) override {
    // An image is known by its pixel size alone, so two pictures of the same size give the same
    // line.
    calls.push_back("image " + numbers({Float(image.pixelWidth()), Float(image.pixelHeight())}) + " " + rect(r));
  }
  void drawText(const AttributedString& text, Rect r, const TextLayoutOptions& options) override {
    calls.push_back("text '" + text.string() + "' " + rect(r));
    texts.push_back(text);
    textRects.push_back(r);
    textOptions.push_back(options);
  }

  // Uses the stream's default format of six significant digits, so 10.0 reads 10 and a third reads
  // 0.333333. Expected lines must be written that way, and smaller differences do not show.
  static std::string numbers(std::initializer_list<Float> values) {
    std::ostringstream out;
    bool first = true;
    for (Float v : values) {
      if (!first) out << ' ';
      out << v;
      first = false;
    }
    return out.str();
  }
  static std::string rect(Rect r) { return numbers({r.origin.x, r.origin.y, r.size.width, r.size.height}); }
  static std::string color(const Color& c) {
    // A colour that yields no RGBA is written as a default-made one instead of failing.
    const RGBA v = c.getRGBA().value_or(RGBA{});
    return numbers({v.red, v.green, v.blue, v.alpha});
  }
};

}  // namespace platform
