/*
 * Checks how a list of command-line arguments becomes a SimOptions value, without starting the
 * program. Each test hands parseSimOptions the arguments and a set of defaults, and gets back
 * either the filled options or a failure with a message. Options that are not given must keep the
 * default, and a wrong value must be refused and not adjusted.
 */
#include "tools/orvala-sim/src/SimOptions.h"

#include <gtest/gtest.h>

namespace orvalasim {
namespace {

// The two folders are made-up names that are only compared as text. They differ from the "/d" and
// "/r" given below, so a test can tell a kept default from a value that was read.
SimOptions defaults() {
  SimOptions options;
  options.englishData = "/built/en";
  options.resources = "/sources/Resources";
  return options;
}

TEST(SimOptions, ReadsEveryOptionAndKeepsDefaultsForTheRest) {
  const auto none = parseSimOptions({}, defaults());
  ASSERT_TRUE(none) << none.message();
  // No text at all is different from an empty text: the first leaves `text` unset, while --type ""
  // further down sets it to "".
  EXPECT_FALSE(none->text);
  EXPECT_EQ(none->mode, orvala::KeyboardMode::Mode2d);
  EXPECT_EQ(none->noise, 0.3);
  EXPECT_EQ(none->seed, 1u);
  EXPECT_EQ(none->language, "en");
  EXPECT_EQ(none->englishData, "/built/en");
  EXPECT_EQ(none->resources, "/sources/Resources");

  const auto all = parseSimOptions({"--type", "a b", "--mode", "1d", "--noise", "0.45", "--seed",
                                    "18446744073709551615", "--language", "fr", "--data", "/d", "--resources", "/r"},
                                   defaults());
  ASSERT_TRUE(all) << all.message();
  EXPECT_EQ(all->text, "a b");
  EXPECT_EQ(all->mode, orvala::KeyboardMode::Mode1d);
  EXPECT_EQ(all->noise, 0.45);
  // This is 2^64 - 1, the largest seed that fits. A parser that went through a signed or floating
  // type would lose it.
  EXPECT_EQ(all->seed, 18446744073709551615ull);
  EXPECT_EQ(all->language, "fr");
  EXPECT_EQ(all->englishData, "/d");
  EXPECT_EQ(all->resources, "/r");

  // An empty text is a text (it types nothing), and the last of a repeated option wins.
  const auto repeated = parseSimOptions({"--type", "", "--seed", "3", "--seed", "4"}, defaults());
  ASSERT_TRUE(repeated) << repeated.message();
  EXPECT_EQ(repeated->text, "");
  EXPECT_EQ(repeated->seed, 4u);
}

TEST(SimOptions, EachMistakeGetsAMessageThatNamesIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // A number must use up the whole value, so "0.3x" fails, and "nan" and "inf" fail although
  // common parsers accept them. The 20-digit seed is above 2^64 - 1 and is refused, not cut to the
  // maximum. Mode names are case-sensitive.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"hello"}, "unexpected argument 'hello'"},
      {{"--type"}, "--type needs a value"},
      {{"--mode", "3d"}, "--mode is 1d or 2d, not '3d'"},
      {{"--mode", "2D"}, "--mode is 1d or 2d, not '2D'"},
      {{"--noise", "-0.1"}, "--noise needs a number"},
      {{"--noise", "lots"}, "--noise needs a number"},
      {{"--noise", "0.3x"}, "--noise needs a number"},
      {{"--noise", "nan"}, "--noise needs a number"},
      {{"--noise", "inf"}, "--noise needs a number"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "1.5"}, "--seed needs a whole number"},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number"},
      {{"--language", ""}, "--language needs a language code"},
  };
  for (const Case& c : cases) {
    const auto parsed = parseSimOptions(c.arguments, defaults());
    ASSERT_FALSE(parsed) << c.arguments.front();
    // Searched for and not compared whole, so a message may say more than the part listed.
    EXPECT_NE(parsed.message().find(c.message), std::string::npos) << parsed.message();
  }
}

TEST(SimOptions, HelpNamesEveryOption) {
  // Help is a successful parse with a flag set, so the caller prints the usage and does not treat
  // it as an error.
  const auto parsed = parseSimOptions({"--help"}, defaults());
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->help);
  // The list also holds commands read from standard input, such as :del, since the usage text has
  // to explain those too.
  for (const char* option :
       {"--type", "--mode", "--noise", "--seed", "--language", "--data", "--resources", ":del", ":quit", ":N"}) {
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace orvalasim
