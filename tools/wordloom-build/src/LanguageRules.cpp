/*
 * Picks the word-splitting rules from the language's base name through a fixed chain of
 * comparisons.
 */
#include "tools/wordloom-build/src/LanguageRules.h"

namespace wordloombuild {

LanguageRules languageRules(const std::string& language) {
  // "pt-br" is cut to "pt". With no separator, find_first_of returns npos and substr keeps the
  // whole name, so regional variants share their base language's rules.
  const std::string base = language.substr(0, language.find_first_of("-_"));
  if (base == "en") return {true, {}};
  if (base == "fr")
    return {false,
            {"l'", "d'", "j'", "m'", "n'", "s'", "t'", "c'", "ç'", "qu'", "jusqu'", "lorsqu'", "puisqu'", "quoiqu'"}};
  if (base == "it")
    return {false,
            {"l'", "d'", "c'", "un'", "all'", "dall'", "dell'", "nell'", "sull'", "coll'", "quell'", "quest'",
             "nessun'", "buon'", "sant'", "tutt'", "po'"}};
  if (base == "cs" || base == "sk") return {false, {}, {"ne"}};
  if (base == "pl") return {false, {}, {"nie"}};
  return {};
}

}  // namespace wordloombuild
