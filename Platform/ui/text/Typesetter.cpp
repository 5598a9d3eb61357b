#include "Platform/ui/text/Typesetter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Mutex.h"

// LeakSanitizer's suppressions for the font libraries are in TypesetterSanitizerDefaults.cpp.

namespace platform::typesetter {

namespace {

std::filesystem::path fontDirectory() {
  if (const char* dir = std::getenv("ORVALA_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

// Emoji are drawn from Debian's colour emoji font (fonts-noto-color-emoji) wherever the text
// fonts have no glyph.
constexpr const char* kEmojiFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

const std::string kSystemFaceName = "DejaVuSans";
constexpr Float kLargestFontSize = 10000;

// The families the keyboard's themes name, and the DejaVu face that stands in for each.
const std::map<std::string, std::string>& standIns() {
  static const std::map<std::string, std::string> table = {
      {"HelveticaNeue", "DejaVuSans"},
      {"HelveticaNeue-Light", "DejaVuSans"},
      {"HelveticaNeue-Medium", "DejaVuSans"},
      {"HelveticaNeue-Bold", "DejaVuSans-Bold"},
      {".SFUIText", "DejaVuSans"},
  };
  return table;
}

struct DescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

struct ObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using Object = std::unique_ptr<T, ObjectDeleter>;

// The font map, its context and the installed faces. Pango's objects are not thread-safe, so
// every use of the engine holds `mutex`.
struct Engine {
  Mutex mutex;
  Object<PangoFontMap> fontMap GUARDED_BY(mutex);
  Object<PangoContext> context GUARDED_BY(mutex);
  // PostScript name to the description that selects exactly that face (without a size).
  std::map<std::string, Description> faces GUARDED_BY(mutex);
};

// A fontconfig configuration with the system's rules (the "emoji" family Pango asks for emoji
// in, bitmap emoji scaled to the size asked for, the cache folders) but only the font folder's
// fonts and the emoji font, so that text is set alike whatever else is installed.
FcConfig* makeFontConfiguration() {
  FcConfig* config = FcInitLoadConfig();  // The rules without the system's fonts.
  const std::string folder = fontDirectory().string();
  if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()))) {
    systemLog("platform: no fonts could be read from " + folder);
  }
  std::error_code error;
  if (std::filesystem::exists(kEmojiFontFile, error)) {
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kEmojiFontFile));
  }
  return config;
}

std::map<std::string, Description> listFaces(FcConfig* config) {
  std::map<std::string, Description> faces;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                          static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(config, all, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch) continue;
    faces.emplace(reinterpret_cast<const char*>(name),
                  Description(pango_fc_font_description_from_pattern(set->fonts[i], FALSE)));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  return faces;
}

Engine& engine() {
  static Engine* const instance = [] {
    auto* e = new Engine;  // Lives as long as the process: text may be set until its very end.
    MutexLock lock(e->mutex);
    FcConfig* config = makeFontConfiguration();
    e->faces = listFaces(config);
    e->fontMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(e->fontMap.get()), config);
    FcConfigDestroy(config);  // The font map holds its own reference.
    e->context.reset(pango_font_map_create_context(e->fontMap.get()));
    // Unhinted outlines at unrounded positions: a width is the same at every scale and transform,
    // so what is measured in points is what is drawn in pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(e->context.get(), options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(e->context.get(), 72);
    pango_context_set_round_glyph_positions(e->context.get(), FALSE);
    pango_context_set_language(e->context.get(), pango_language_from_string("en"));
    return e;
  }();
  return *instance;
}

std::optional<std::string> resolve(const Engine& e, const std::string& name) REQUIRES(e.mutex) {
  if (e.faces.count(name)) return name;
  if (auto alias = standIns().find(name); alias != standIns().end() && e.faces.count(alias->second)) {
    return alias->second;
  }
  return std::nullopt;
}

// The description of `font`'s face at its size; the system face for a font not installed.
Description describe(const Engine& e, const std::string& name, Float size) REQUIRES(e.mutex) {
  auto face = resolve(e, name);
  auto it = e.faces.find(face ? *face : kSystemFaceName);
  Description d(it != e.faces.end() ? pango_font_description_copy(it->second.get())
                                    : pango_font_description_from_string("DejaVu Sans"));
  // A size that is not a number, negative or absurd sets nothing rather than overflowing Pango's units.
  const Float points = std::isfinite(size) && size > 0 ? std::min<Float>(size, kLargestFontSize) : 0;
  pango_font_description_set_absolute_size(d.get(), pango_units_from_double(points));
  return d;
}

int units(Float points) { return pango_units_from_double(points); }
Float points(int units) { return pango_units_to_double(units); }

// Valid UTF-8 without NULs, which Pango would refuse: each bad sequence or NUL becomes U+FFFD.
std::string cleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char32_t c : codePoints(text)) appendUTF8(clean, c == 0 ? U'\uFFFD' : c);
  return clean;
}

guint16 channel(Float component) {
  return static_cast<guint16>(std::lround(std::clamp<Float>(component, 0, 1) * 65535));
}

void addColor(PangoAttrList* list, const Color& color, guint start, guint end) {
  const RGBA c = color.getRGBA().value_or(RGBA{});
  PangoAttribute* fg = pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
  PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel(c.alpha));
  for (PangoAttribute* a : {fg, alpha}) {
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
  }
}

void addAttributes(const Engine& e, PangoAttrList* list, const TextAttributes& attributes,
                   const TextLayoutOptions& options, guint start, guint end) REQUIRES(e.mutex) {
  const Font& font = attributes.font ? *attributes.font : options.defaultFont;
  Description d = describe(e, font.fontName(), font.pointSize());
  std::vector<PangoAttribute*> added = {pango_attr_font_desc_new(d.get())};
  if (attributes.baselineOffset != 0) added.push_back(pango_attr_rise_new(units(attributes.baselineOffset)));
  if (attributes.kern != 0) added.push_back(pango_attr_letter_spacing_new(units(attributes.kern)));
  for (PangoAttribute* a : added) {
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
  }
  addColor(list, attributes.foregroundColor.value_or(options.defaultColor), start, end);
}

PangoAlignment alignmentOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
      return PANGO_ALIGN_RIGHT;
    case TextAlignment::Left:
    case TextAlignment::Justified:
    case TextAlignment::Natural:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

PangoEllipsizeMode ellipsisOf(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::ByTruncatingHead:
      return PANGO_ELLIPSIZE_START;
    case LineBreakMode::ByTruncatingMiddle:
      return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::ByTruncatingTail:
      return PANGO_ELLIPSIZE_END;
    case LineBreakMode::ByWordWrapping:
    case LineBreakMode::ByCharWrapping:
    case LineBreakMode::ByClipping:
      break;
  }
  return PANGO_ELLIPSIZE_NONE;
}

// The bottom of each line, from the top of the layout, in Pango units.
std::vector<int> lineBottoms(PangoLayout* layout) {
  std::vector<int> bottoms;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    bottoms.push_back(logical.y + logical.height);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return bottoms;
}

// A laid-out text: the layout and how many of its lines are shown.
struct SetText {
  Object<PangoLayout> layout;
  int visibleLines = 0;
  bool truncated = false;
  // Lines past the edge are cut there rather than wrapped or truncated.
  bool clipsWidth = false;
};

// How many of the lines ending at `bottoms` are shown under the line limit and the height.
int visibleLineCount(const std::vector<int>& bottoms, const TextLayoutOptions& options) {
  int count = static_cast<int>(bottoms.size());
  if (options.numberOfLines > 0) count = std::min(count, options.numberOfLines);
  if (std::isfinite(options.maxHeight)) {
    const int limit = units(options.maxHeight);
    int fitting = 0;
    while (fitting < count && bottoms[static_cast<std::size_t>(fitting)] <= limit) ++fitting;
    count = std::max(1, fitting);  // The first line is always set, even when it is cut.
  }
  return count;
}

SetText layOut(const Engine& e, const AttributedString& text, const TextLayoutOptions& options, bool singleParagraph)
    REQUIRES(e.mutex) {
  SetText set;
  set.layout.reset(pango_layout_new(e.context.get()));
  PangoLayout* layout = set.layout.get();

  std::string all;
  PangoAttrList* list = pango_attr_list_new();
  for (const AttributedRun& run : text.runs()) {
    const auto start = static_cast<guint>(all.size());
    all += cleanText(run.text);
    addAttributes(e, list, run.attributes, options, start, static_cast<guint>(all.size()));
  }
  // A line broken inside a word shows no hyphen that the text does not have.
  pango_attr_list_insert(list, pango_attr_insert_hyphens_new(FALSE));
  pango_layout_set_text(layout, all.data(), static_cast<int>(all.size()));
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
  Description d = describe(e, options.defaultFont.fontName(), options.defaultFont.pointSize());
  pango_layout_set_font_description(layout, d.get());
  pango_layout_set_single_paragraph_mode(layout, singleParagraph);
  pango_layout_set_alignment(layout, alignmentOf(options.alignment));
  pango_layout_set_justify(layout, options.alignment == TextAlignment::Justified);

  // One clipped line is not wrapped at all: it runs on past the edge, where the drawing cuts it.
  set.clipsWidth = options.lineBreakMode == LineBreakMode::ByClipping && options.numberOfLines == 1;
  if (std::isfinite(options.maxWidth) && !set.clipsWidth) {
    pango_layout_set_width(layout, std::max(0, units(options.maxWidth)));
    pango_layout_set_wrap(
        layout, options.lineBreakMode == LineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  }

  const std::vector<int> bottoms = lineBottoms(layout);
  const int lines = static_cast<int>(bottoms.size());
  set.visibleLines = visibleLineCount(bottoms, options);
  set.truncated = set.visibleLines < lines;
  if (set.clipsWidth && std::isfinite(options.maxWidth)) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    set.truncated = set.truncated || logical.width > units(options.maxWidth);
  }

  const PangoEllipsizeMode ellipsis = ellipsisOf(options.lineBreakMode);
  if (set.truncated && ellipsis != PANGO_ELLIPSIZE_NONE && std::isfinite(options.maxWidth)) {
    // Pango truncates the last line that fits the height, joining the rest of the text into it.
    pango_layout_set_ellipsize(layout, ellipsis);
    pango_layout_set_height(layout, bottoms[static_cast<std::size_t>(set.visibleLines - 1)]);
    const int after = pango_layout_get_line_count(layout);
    if (after != set.visibleLines && pango_layout_get_line_count(layout) > 0) {
      // Lines of differing heights can make Pango keep another line; a single paragraph is then
      // limited by count instead.
      pango_layout_set_height(layout, -set.visibleLines);
    }
    set.visibleLines = std::min(set.visibleLines, pango_layout_get_line_count(layout));
  }
  return set;
}

TextLayoutMetrics metricsOf(const SetText& set, const TextLayoutOptions& options) {
  TextLayoutMetrics metrics;
  metrics.lineCount = set.visibleLines;
  metrics.truncated = set.truncated;
  int width = 0;
  int bottom = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(set.layout.get());
  for (int line = 0; line < set.visibleLines; ++line) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    width = std::max(width, logical.width);
    bottom = logical.y + logical.height;
    if (line == 0) metrics.firstBaseline = points(pango_layout_iter_get_baseline(iter));
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  Float measuredWidth = points(width);
  if (set.clipsWidth) measuredWidth = std::min(measuredWidth, options.maxWidth);
  metrics.size = Size{measuredWidth, points(bottom)};
  return metrics;
}

}  // namespace

std::optional<std::string> installedFaceName(const std::string& name) {
  Engine& e = engine();
  MutexLock lock(e.mutex);
  return resolve(e, name);
}

const std::string& systemFaceName() {
  Engine& e = engine();
  MutexLock lock(e.mutex);
  if (!e.faces.count(kSystemFaceName)) {
    // Without its one required font the platform cannot lay out any text.
    systemLog("platform: the system font " + kSystemFaceName + " is not installed in " + fontDirectory().string());
    std::abort();
  }
  return kSystemFaceName;
}

Float lineHeight(const std::string& faceName, Float size) {
  Engine& e = engine();
  MutexLock lock(e.mutex);
  Description d = describe(e, faceName, size);
  PangoFontMetrics* metrics = pango_context_get_metrics(e.context.get(), d.get(), nullptr);
  const Float height = points(pango_font_metrics_get_height(metrics));
  pango_font_metrics_unref(metrics);
  return height;
}

Float widthOfLine(const std::string& faceName, Float size, std::string_view text) {
  Engine& e = engine();
  MutexLock lock(e.mutex);
  Object<PangoLayout> layout(pango_layout_new(e.context.get()));
  const std::string clean = cleanText(text);
  pango_layout_set_text(layout.get(), clean.data(), static_cast<int>(clean.size()));
  Description d = describe(e, faceName, size);
  pango_layout_set_font_description(layout.get(), d.get());
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return points(logical.width);
}

TextLayoutMetrics measure(const AttributedString& text, const TextLayoutOptions& options) {
  if (text.empty()) return {};  // No text takes no room, though Pango would give it a line.
  Engine& e = engine();
  MutexLock lock(e.mutex);
  return metricsOf(layOut(e, text, options, false), options);
}

Rect caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t index) {
  // The index counts bytes of the text as given; Pango reads it cleaned, where a bad byte
  // became three.
  std::size_t cleanIndex = 0;
  std::size_t seen = 0;
  for (const AttributedRun& run : text.runs()) {
    const std::size_t take = std::min(run.text.size(), index - std::min(index, seen));
    cleanIndex += take == run.text.size() ? cleanText(run.text).size() : cleanText(run.text.substr(0, take)).size();
    seen += run.text.size();
  }
  Engine& e = engine();
  MutexLock lock(e.mutex);
  const SetText set = layOut(e, text, options, false);
  PangoRectangle strong;
  pango_layout_get_cursor_pos(set.layout.get(), static_cast<int>(cleanIndex), &strong, nullptr);
  return Rect(points(strong.x), points(strong.y), 0, points(strong.height));
}

void draw(_cairo* cairo, const AttributedString& text, Point origin, const TextLayoutOptions& options) {
  if (text.empty()) return;
  Engine& e = engine();
  MutexLock lock(e.mutex);
  const SetText set = layOut(e, text, options, false);
  cairo_save(cairo);
  if (set.clipsWidth && std::isfinite(options.maxWidth)) {
    cairo_rectangle(cairo, origin.x, origin.y - 1e4, options.maxWidth, 2e4);
    cairo_clip(cairo);
  }
  PangoLayoutIter* iter = pango_layout_get_iter(set.layout.get());
  for (int line = 0; line < set.visibleLines; ++line) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    cairo_move_to(cairo, origin.x + points(logical.x), origin.y + points(pango_layout_iter_get_baseline(iter)));
    pango_cairo_show_layout_line(cairo, pango_layout_iter_get_line_readonly(iter));
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  cairo_restore(cairo);
}

}  // namespace platform::typesetter
