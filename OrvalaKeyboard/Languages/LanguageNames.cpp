#include "OrvalaKeyboard/Languages/LanguageNames.h"

#include <map>

namespace orvala {

std::optional<std::string> display_name_for_short_name(const std::string& shortName) {
  // The Russian entry names the script, and the Danish one is in English, as users know them.
  static const std::map<std::string, std::string> names{
      {"en", "English"},         {"fr", "Français"}, {"es", "Español"},    {"de", "Deutsch"}, {"sv", "Svenska"},
      {"tr", "Türkçe"},          {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},  {"pt-br", "Português-br"},
      {"pt-pt", "Português-pt"}, {"cs", "Čeština"},  {"ru", "Кириллица"},  {"da", "Danish"},
  };
  auto found = names.find(shortName);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

}  // namespace orvala
