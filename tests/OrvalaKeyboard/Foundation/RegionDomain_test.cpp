/*
 * Checks that the domain suffix follows the region of a locale and not its language: "es-AR" gives
 * Argentina's. Hyphens and underscores both separate, a script part such as "Hant" is passed over,
 * and a locale without a region gives no value.
 */
#include "OrvalaKeyboard/Foundation/RegionDomain.h"

#include <gtest/gtest.h>

namespace orvala {
namespace {

TEST(RegionDomain, SuffixByRegion) {
  struct Case {
    const char* locale;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"de_DE", ".de"},    {"en_US", ".gov"}, {"en_GB", ".co.uk"},   {"pt_BR", "com.br"},  {"ja_JP", "co.jp"},
      {"es-AR", "com.ar"}, {"fr_CA", ".ca"},  {"zh_Hant_TW", ".tw"}, {"fr", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(topLevelDomainForLocale(platform::Locale(c.locale)), c.expected) << c.locale;
  }
}

}  // namespace
}  // namespace orvala
