/*
 * Checks the text rules behind a typing session, with no keyboard involved. A line of input is
 * first sorted into a command or text, text is split into words, and a word may carry the meant
 * spelling after an equals sign. What comes out is then judged against the intended word, with the
 * text before it deciding whether a capital is excused. The functions are called directly, so
 * language data plays no part in the results.
 */
#include "tools/orvala-sim/src/TypingScript.h"

#include <gtest/gtest.h>

namespace orvalasim {
namespace {

TEST(ScriptCommand, LinesStartingWithAColonAreCommands) {
  using Kind = ScriptCommand::Kind;
  struct Case {
    std::string line;
    Kind kind;
    int candidate;
  };
  // The colon must be the first character after any spaces, so "a:1" is text and "  :3  " picks
  // entry 3. Names must match whole and in lower case. 99999999999 does not fit an int and is
  // invalid rather than wrapped to some other entry, and :keys needs something to type.
  const Case cases[] = {
      {"hello world", Kind::Text, 0}, {"", Kind::Text, 0},
      {"a:1", Kind::Text, 0},         {":0", Kind::Pick, 0},
      {":12", Kind::Pick, 12},        {"  :3  ", Kind::Pick, 3},
      {":del", Kind::Delete, 0},      {":quit", Kind::Quit, 0},
      {":", Kind::Invalid, 0},        {":-1", Kind::Invalid, 0},
      {":1x", Kind::Invalid, 0},      {":delete", Kind::Invalid, 0},
      {":QUIT", Kind::Invalid, 0},    {":99999999999", Kind::Invalid, 0},
      {":back", Kind::Back, 0},       {":space", Kind::Space, 0},
      {":return", Kind::Return, 0},   {":hold", Kind::Hold, 0},
      {":wait", Kind::Wait, 0},       {":help", Kind::Help, 0},
      {":keys o'k", Kind::Keys, 0},   {":keys", Kind::Invalid, 0},
      {":keys ", Kind::Invalid, 0},
  };
  for (const Case& c : cases) {
    const ScriptCommand command = parseScriptCommand(c.line);
    EXPECT_EQ(command.kind, c.kind) << "'" << c.line << "'";
    // The number means something for a pick only, so it is not checked for the other kinds.
    if (c.kind == Kind::Pick) {
      EXPECT_EQ(command.candidate, c.candidate) << c.line;
    }
    if (c.kind == Kind::Keys) {
      EXPECT_EQ(command.keys, "o'k");
    }
    if (c.kind == Kind::Invalid) {
      EXPECT_NE(command.message.find("unknown command"), std::string::npos);
    }
  }
}

TEST(TypingScript, EchoedTextIsQuotedWithControlCharactersEscaped) {
  EXPECT_EQ(quotedForDisplay("caf\u00E9, \"ok\""), "\"caf\u00E9, \\\"ok\\\"\"");
  // The length 8 keeps the NUL and the "b" after it in the string. The NUL must come out as \x00
  // and not end the text.
  EXPECT_EQ(quotedForDisplay(std::string("a\n\t\r\x1b\x7f\0b", 8)), "\"a\\n\\t\\r\\x1b\\x7f\\x00b\"");
  EXPECT_EQ(quotedForDisplay("back\\slash"), "\"back\\\\slash\"");

  const auto pair = typedAndMeant("tomorow=tomorrow");
  EXPECT_EQ(pair.typed, "tomorow");
  EXPECT_EQ(pair.meant, "tomorrow");
  // A pair needs text on both sides of the equals sign. Otherwise the word is typed as it stands,
  // sign included, and is its own meant word.
  for (const char* plain : {"word", "=x", "x=", "="}) {
    EXPECT_EQ(typedAndMeant(plain).typed, plain);
    EXPECT_EQ(typedAndMeant(plain).meant, plain);
  }
}

TEST(TypingScript, WordsAreSplitAtAnyWhiteSpace) {
  EXPECT_EQ(wordsOf("  the quick\tbrown\r\nfox "), (std::vector<std::string>{"the", "quick", "brown", "fox"}));
  EXPECT_TRUE(wordsOf(" \t ").empty());
  // Punctuation stays with its word, as does the apostrophe. Only white space separates.
  EXPECT_EQ(wordsOf("don't stop."), (std::vector<std::string>{"don't", "stop."}));
}

TEST(TypingScript, OnlyASentenceStartExcusesACapital) {
  struct Case {
    std::string intended, written;
    bool startsSentence, asIntended;
  };
  // The excuse covers the first letter only, and only towards a capital: "FOX" for "fox" and
  // "paris" for "Paris" are misses even at a sentence start. "Éclair" shows that it has to work
  // beyond ASCII.
  const Case cases[] = {
      {"fox", "fox", false, true},      {"fox", "Fox", false, false}, {"fox", "Fox", true, true},
      {"fox", "FOX", true, false},      {"fox", "box", true, false},  {"Paris", "paris", true, false},
      {"éclair", "Éclair", true, true}, {"fox", "", true, false},     {"fox", "Foxes", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cameOutAsIntended(c.intended, c.written, c.startsSentence), c.asIntended)
        << c.intended << " / " << c.written << " / " << c.startsSentence;
  }
  // Trailing white space is passed over, then the last character decides: a full stop, question
  // mark or exclamation mark starts a sentence, a letter or comma does not. Text with nothing but
  // white space counts as a start.
  EXPECT_TRUE(startsSentence(""));
  EXPECT_TRUE(startsSentence("  \n"));
  EXPECT_TRUE(startsSentence("It rained. "));
  EXPECT_TRUE(startsSentence("Really? "));
  EXPECT_TRUE(startsSentence("Stop!\n"));
  EXPECT_FALSE(startsSentence("The "));
  EXPECT_FALSE(startsSentence("Well, "));
}

}  // namespace
}  // namespace orvalasim
