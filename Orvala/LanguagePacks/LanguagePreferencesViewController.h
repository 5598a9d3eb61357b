#pragma once
// The preferences of one installed language: whether the keyboard offers it, and which of its
// layouts it uses. The language screen opens it (segue "ShowLanguagePreferences") with the
// language of the tapped installed row. Each tap writes the change into the language's entry of
// "languagesPrefs" in the shared defaults at once, reloads the table, and then recomputes the
// keyboard's enabled languages from disk on a serial background queue of its own, so that two
// quick taps never race and the last tap's state is what the setting ends with.
//
// Main thread, but the sync. Without a language the screen shows empty sections.

#include <memory>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/controllers/TableViewController.h"

namespace orvala {

class LanguagePreferencesViewController : public platform::TableViewController {
 public:
  static constexpr const char* kToggleCell = "languagePreferenceToggleCell";
  static constexpr const char* kLayoutCell = "languagePreferenceLayoutCell";

  LanguagePreferencesViewController();

  const std::optional<LanguageObject>& languageObject() const { return languageObject_; }
  void setLanguageObject(std::optional<LanguageObject> language);

  bool enabled() const;
  // Writes the preference, then reloads the table.
  void setEnabled(bool enabled);
  std::string layout() const;
  void setLayout(const std::string& layout);

  // Queues the recomputation of the enabled languages; it runs even when the screen has closed.
  void syncLanguagePreferences();
  // The serial queue of every sync.
  static platform::DispatchQueue& syncQueue();

  void viewDidLoad() override;
  void registerCells(platform::TableView& table) override;
  int numberOfSectionsInTableView(platform::TableView&) override { return 2; }
  std::optional<std::string> titleForHeaderInSection(platform::TableView&, int section) override;
  int numberOfRowsInSection(platform::TableView&, int section) override;
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                 platform::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath indexPath) override;

 private:
  std::optional<LanguageObject> languageObject_;
};

}  // namespace orvala
