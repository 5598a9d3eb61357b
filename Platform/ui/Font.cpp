/*
 * Finds fonts by PostScript name among the files of one folder and measures text with FreeType's
 * unscaled metrics. The folder is scanned once, on first use, and the opened faces stay in a
 * shared table from which each font takes a reference. The public methods that touch a face take
 * the one mutex themselves, while the lookup helpers expect it to be held already.
 */
#include "Platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

namespace platform {

// One opened font file. FreeType's objects are not thread-safe: every use holds fontMutex().
struct FontFace {
  FT_Face face = nullptr;
  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

std::mutex& fontMutex() {
  static std::mutex mutex;
  return mutex;
}

// The library is not closed here, so faces released when the static table is destroyed at exit
// still have it to refer to.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      platform::fatalError("platform: FreeType could not start");
    }
    return l;
  }();
  return lib;
}

std::filesystem::path fontDirectory() {
  if (const char* dir = std::getenv("ORVALA_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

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

constexpr const char* kSystemFontName = "DejaVuSans";

// PostScript name to opened face, for every font file of the folder. Caller holds fontMutex().
std::map<std::string, std::shared_ptr<FontFace>>& installedFaces() {
  static std::map<std::string, std::shared_ptr<FontFace>> faces = [] {
    std::map<std::string, std::shared_ptr<FontFace>> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty table instead of an
    // exception; the lack then shows when a font is looked up.
    for (const auto& entry : std::filesystem::directory_iterator(fontDirectory(), ec)) {
      const auto ext = entry.path().extension().string();
      if (ext != ".ttf" && ext != ".otf" && ext != ".TTF" && ext != ".OTF") continue;
      auto face = std::make_shared<FontFace>();
      if (FT_New_Face(library(), entry.path().c_str(), 0, &face->face) != 0) continue;
      // emplace keeps the first face found under a name; a duplicate, or a face without a name, is
      // closed as its last reference goes.
      if (const char* name = FT_Get_Postscript_Name(face->face)) found.emplace(name, face);
    }
    return found;
  }();
  return faces;
}

std::shared_ptr<FontFace> faceNamed(const std::string& name) {
  auto& faces = installedFaces();
  if (auto it = faces.find(name); it != faces.end()) return it->second;
  if (auto alias = standIns().find(name); alias != standIns().end()) {
    if (auto it = faces.find(alias->second); it != faces.end()) return it->second;
  }
  return nullptr;
}

}  // namespace

std::optional<Font> Font::withName(const std::string& name, Float size) {
  std::lock_guard lock(fontMutex());
  auto face = faceNamed(name);
  if (!face) return std::nullopt;
  return Font(name, size, std::move(face));
}

Font Font::systemFontOfSize(Float size) {
  std::lock_guard lock(fontMutex());
  auto face = faceNamed(kSystemFontName);
  if (!face) {
    // Without its one required font the platform cannot lay out any text.
    platform::fatalError(std::string("platform: the system font ") + kSystemFontName + " is not installed in " +
                         fontDirectory().string());
  }
  return Font(kSystemFontName, size, std::move(face));
}

Float Font::lineHeight() const {
  std::lock_guard lock(fontMutex());
  const FT_Face f = face_->face;
  // Metrics are in font units: a height of 2400 with 2000 units per em gives 12 at size 10.
  return static_cast<Float>(f->height) * size_ / static_cast<Float>(f->units_per_EM);
}

Float Font::widthOfText(std::string_view text) const {
  std::lock_guard lock(fontMutex());
  const FT_Face f = face_->face;
  long long units = 0;
  for (char32_t c : codePoints(text)) {
    // A character the face lacks maps to glyph 0, whose advance is counted like any other.
    const FT_UInt glyph = FT_Get_Char_Index(f, static_cast<FT_ULong>(c));
    FT_Fixed advance = 0;
    // Unscaled advances are whole font units, so they add up exactly and are scaled once at the
    // end. Kerning is not applied, and a glyph whose advance cannot be read adds nothing.
    if (FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE, &advance) == 0) units += advance;
  }
  return static_cast<Float>(units) * size_ / static_cast<Float>(f->units_per_EM);
}

// The size limit is ignored: the text is measured as one line. No lock is taken here, because both
// calls lock the mutex and it is not recursive.
Rect Font::boundingRectWithSize(std::string_view text, Size) const {
  return Rect(0, 0, widthOfText(text), lineHeight());
}

}  // namespace platform
