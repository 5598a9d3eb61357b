// Keyboard-definition files of any content: the loader reports what is broken and every
// language still yields its keyboards and engine layouts, without stopping the process.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/DisambiguatorLayout.h"

namespace {

// Discards each log line, so reports about broken definitions do not fill the fuzzer's output.
class Quiet : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view) override {}
};

void setUpOnce() {
  // Static, so one folder serves all inputs of the process. It is declared before done, whose
  // initialiser uses its path.
  static const platform::TemporaryDirectory root("orvala-definitions-fuzz");
  static bool done = [] {
    if (!root.valid()) abort();
    platform::setPlatformRoot(root.path());
    platform::setLogSink(std::make_shared<Quiet>());
    return true;
  }();
  (void)done;
}

}  // namespace

// Results are not compared with anything: an input fails only when a call stops the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  auto parsed = platform::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
  // The loader is built from a dictionary, so input that does not parse, or has another kind of
  // root, ends here.
  if (!parsed || !parsed.value().isDictionary()) return 0;
  orvala::KeyboardDataLoader loader(*parsed.value().dictionary(), "fuzz",
                                    [](const std::string&) { return std::string("qwerty"); });
  // The same four languages are asked of each dictionary, whether or not it mentions them.
  for (const char* language : {"en", "ru", "fr", "zz"}) {
    (void)loader.layoutsForLanguage(language);
    (void)loader.defaultLayoutForLanguage(language);
    // Used without a null test, like keyboard below: the loop counts on getting a model for each
    // language, even from an empty dictionary.
    auto model = loader.loadLanguageModel(language);
    for (auto mode : {orvala::KeyboardMode::Mode1d, orvala::KeyboardMode::Mode2d}) {
      (void)model->disambiguatorLayoutForMode(mode);
      (void)model->pointFromGlyph("a", mode);
      for (auto set : {orvala::KeyboardDisplayCharacterSet::Letters, orvala::KeyboardDisplayCharacterSet::Numbers,
                       orvala::KeyboardDisplayCharacterSet::Specials}) {
        auto keyboard = model->keyboard(mode, set);
        (void)keyboard->indexedGlyphs();
        for (int r = 0; r < keyboard->rowCount(); ++r) (void)keyboard->keysInRow(r);
      }
      // Runs once per mode, after the keyboards taken in the loop above have gone out of scope.
      model->_resetKeyboardsForTest();
    }
  }
  return 0;
}
