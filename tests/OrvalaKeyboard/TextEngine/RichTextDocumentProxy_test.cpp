/*
 * Checks the proxy that reads and edits the host's text field around the cursor. Each test builds
 * a Host from the text before and after the cursor, queries or edits through host.proxy, and then
 * looks at the field's text and its record of edits. The proxy works in whole grapheme clusters
 * and asks its provider for the current field as it goes, so a field may change or vanish between
 * calls. The later tests cover a missing field, a provider that is gone, and hosts that show only
 * part of their text or none.
 */
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/TextEngine/support/HostFixture.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

using testing::FieldProvider;
using testing::Host;
using Opt = std::optional<std::string>;

// Characters made of several code points, each one grapheme cluster.
const std::string kCombined = "e\xCC\x81";                                   // e + combining acute
const std::string kThumbsUpDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";        // 👍🏿
const std::string kFamily = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👩‍👧 (joiner)
// Flags are pairs of regional indicators, so two flags in a row are four such code points that
// have to be split into pairs.
const std::string kFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                // 🇫🇷
// A carriage return and line feed form a single cluster, so one deletion removes both.
const std::string kCrLf = "\r\n";

TEST(RichTextDocumentProxy, DeleteWhitespaceAndDelimiterOrWord) {
  struct Case {
    std::string before, deleted, left;
  };
  // Trailing whitespace goes first, then either one delimiter or one whole word. "hello, " loses
  // the space and the comma but keeps "hello", while "hello world  " loses both spaces and
  // "world". Only one delimiter goes at a time, so "..." becomes "..".
  const Case cases[] = {
      {"hello world  ", "world  ", "hello "},
      {"hello, ", ", ", "hello"},
      {"a.b", "b", "a."},
      {"...", ".", ".."},
      {"don't", "don't", ""},
      {"#tag ", "#tag ", ""},
      {"   ", "   ", ""},
      {"line\n", "\n", "line"},
      {"", "", ""},
      {"one two\t", "two\t", "one "},
      {"caf" + kCombined + " ", "caf" + kCombined + " ", ""},
      {"hi " + kThumbsUpDark, kThumbsUpDark, "hi "},
      {"hi " + kFlag + kFlag, kFlag, "hi " + kFlag},
      {"end" + kCrLf, kCrLf, "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Host host(c.before, "tail");
    EXPECT_EQ(host.proxy.deleteWhitespaceAndDelimiterOrWord(), c.deleted);
    // The text after the cursor must come through unchanged, which is why every field ends in
    // "tail".
    EXPECT_EQ(host.field->text(), c.left + "tail");
    // One host deletion per character deleted.
    EXPECT_EQ(host.field->edits().size(), platform::graphemes(c.deleted).size());
  }
}

TEST(RichTextDocumentProxy, WordQueries) {
  struct Case {
    std::string before, after;
    Opt wordBefore, wordAfter, currentWord, untilWhitespace;
  };
  // The current word joins the parts on both sides of the cursor, so "he" and "llo" give "hello",
  // and one side is enough. Reading back to whitespace is wider than a word: it takes in the
  // bracket of "(quote", passes over the newline in "a\nb", and returns an emoji that is no word
  // at all.
  const Case cases[] = {
      {"he", "llo world", "he", "llo", "hello", "he"},
      {"foo ", "bar", std::nullopt, "bar", "bar", std::nullopt},
      {"", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"abc def", "", "def", std::nullopt, "def", "def"},
      {"a\nb", "", "b", std::nullopt, "b", "a\nb"},
      {"I don't", "", "don't", std::nullopt, "don't", "don't"},
      {"(quote", ").", "quote", std::nullopt, "quote", "(quote"},
      {"caf" + kCombined, "s", "caf" + kCombined, "s", "caf" + kCombined + "s", "caf" + kCombined},
      {"x " + kFamily, "", std::nullopt, std::nullopt, std::nullopt, kFamily},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + "|" + c.after);
    Host host(c.before, c.after);
    EXPECT_EQ(host.proxy.getWordBefore(), c.wordBefore);
    EXPECT_EQ(host.proxy.getWordAfter(), c.wordAfter);
    EXPECT_EQ(host.proxy.getCurrentWord(), c.currentWord);
    EXPECT_EQ(host.proxy.getBeforeUntilWhitespace(), c.untilWhitespace);
  }
}

// The neighbouring character is a full cluster however many code points it has: a skin tone stays
// with its emoji, and of two adjoining flags only the nearer one is returned.
TEST(RichTextDocumentProxy, CharactersAroundCursorAreWholeGraphemeClusters) {
  struct Case {
    std::string before, after;
    Opt characterBefore, characterAfter;
  };
  const Case cases[] = {
      {"ok " + kThumbsUpDark, kFamily + "!", kThumbsUpDark, kFamily},
      {"caf" + kCombined, kFlag + kFlag, kCombined, kFlag},
      {"line" + kCrLf, "", kCrLf, std::nullopt},
      {"", "x", std::nullopt, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + "|" + c.after);
    Host host(c.before, c.after);
    EXPECT_EQ(host.proxy.getCharacterBefore(), c.characterBefore);
    EXPECT_EQ(host.proxy.getCharacterAfter(), c.characterAfter);
  }
}

TEST(RichTextDocumentProxy, SpacesContextAndConnectedDelimiter) {
  struct Case {
    std::string before;
    int spaces;
    std::string context;
    Opt connectedDelimiter;
  };
  const Case cases[] = {
      {"a  ", 2, "a  ", std::nullopt},
      {"a\t ", 2, "a\t ", std::nullopt},
      {"a\n", 0, "a\n", "\n"},
      {"   ", 3, "   ", std::nullopt},
      {"", 0, "", std::nullopt},
      {"I like cak", 0, "I like ", std::nullopt},
      {"I like ", 1, "I like ", std::nullopt},
      {"hello,  ", 2, "hello,  ", ","},
      {"hello", 0, "", std::nullopt},
      {"end\n", 0, "end\n", "\n"},
      {"wow " + kThumbsUpDark + " ", 1, "wow " + kThumbsUpDark + " ", kThumbsUpDark},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Host host(c.before);
    EXPECT_EQ(host.proxy.countSpacesBefore(), c.spaces);
    EXPECT_EQ(host.proxy.getContext(), c.context);
    EXPECT_EQ(host.proxy.getFirstConnectedDelimiter(), c.connectedDelimiter);
  }
}

TEST(RichTextDocumentProxy, HistoryIsTheSentenceBeforeTheWordInProgress) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string before;
    std::optional<int> limit;
    Words words;
  };
  // Words come nearest first, without the one still being typed and without going past the start
  // of the sentence. After a trailing space no word is in progress, so "the" counts. A comma after
  // a word is dropped, while a bracket or '#' in front stays. A limit of zero or less gives no
  // words.
  const Case cases[] = {
      {"The cat sat on the ma", std::nullopt, {"the", "on", "sat", "cat", "The"}},
      {"The cat sat on the ma", 2, {"the", "on"}},
      {"The cat sat on the ma", 0, {}},
      {"The cat sat on the ma", -1, {}},
      {"The cat sat on the ", 1, {"the"}},
      {"Hi. How are yo", std::nullopt, {"are", "How"}},
      {"I don't kn", std::nullopt, {"don't", "I"}},
      {"my e-mail #tag sn", std::nullopt, {"#tag", "e-mail", "my"}},
      {"", std::nullopt, {}},
      {"word", std::nullopt, {}},
      {"one, two", std::nullopt, {"one"}},
      {"(one two", std::nullopt, {"(one"}},
      {"Why? no", std::nullopt, {}},
      // The sentence's first word counts even when no space follows the sentence's start.
      {"first\nsecond third", std::nullopt, {"second"}},
      {"Hi.How are yo", std::nullopt, {"are", "How"}},
      {"Hi!\nOk go", 1, {"Ok"}},
      {"caf" + kCombined + " au lai", std::nullopt, {"au", "caf" + kCombined}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + " limit " + (c.limit ? std::to_string(*c.limit) : "none"));
    // The text after the cursor is there to show that it stays out of the history.
    Host host(c.before, " after");
    EXPECT_EQ(host.proxy.getHistory(c.limit), c.words);
  }
}

TEST(RichTextDocumentProxy, EditsReachTheHostOneCharacterAtATime) {
  Host host("ab" + kCombined + kThumbsUpDark + kFamily + kFlag, "z");
  // Three deletions remove the flag, the family and the thumbs-up, each whole, although together
  // they are seven code points.
  host.proxy.deleteBackward(3);
  EXPECT_EQ(host.field->text(), "ab" + kCombined + "z");
  host.proxy.deleteBackward(0);
  // Zero and negative counts send nothing to the host, as the list of edits at the end confirms:
  // its four deletions are the 3 and the 1.
  host.proxy.deleteBackward(-2);
  EXPECT_EQ(host.field->text(), "ab" + kCombined + "z");
  host.proxy.deleteBackward(1);
  EXPECT_EQ(host.field->text(), "abz");

  host.proxy.insertText("cd");
  // From "abcd" before the cursor, three steps back leave "a" in front and "bcdz" behind.
  host.proxy.moveCursor(-3);
  EXPECT_EQ(host.proxy.textBefore(), "a");
  EXPECT_EQ(host.proxy.textAfter(), "bcdz");
  // Moving further than the text reaches stops at its end.
  host.proxy.moveCursor(10);
  EXPECT_EQ(host.proxy.textAfter(), "");

  using Kind = platform::HostTextEdit::Kind;
  std::vector<Kind> kinds;
  for (const auto& e : host.field->edits()) kinds.push_back(e.kind);
  // Inserting "cd" is one edit and so is each cursor move, whatever the distance; only deletions
  // are sent one by one.
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::DeleteBackward, Kind::DeleteBackward, Kind::DeleteBackward, Kind::DeleteBackward,
                               Kind::InsertText, Kind::AdjustTextPosition, Kind::AdjustTextPosition}));
}

TEST(RichTextDocumentProxy, AnEmptyFieldGivesEmptyAnswers) {
  Host host;
  // With no text to measure, this sends no deletion to the host, so the two edits counted below
  // come from deleteBackward alone.
  EXPECT_EQ(host.proxy.deleteWhitespaceAndDelimiterOrWord(), "");
  host.proxy.deleteBackward(2);
  EXPECT_TRUE(host.field->text().empty());
  EXPECT_EQ(host.proxy.getHistory(std::nullopt), std::vector<std::string>{});
  EXPECT_EQ(host.proxy.getCharacterBefore(), std::nullopt);
  // Two deletions reached the field, neither removed anything.
  ASSERT_EQ(host.field->edits().size(), 2u);
  EXPECT_EQ(host.field->edits()[0].text, "");
}

// Every read of a host without text gives its empty result, and nothing fails.
void expectEmptyAnswers(RichTextDocumentProxy& proxy) {
  EXPECT_EQ(proxy.textBefore(), "");
  EXPECT_EQ(proxy.textAfter(), "");
  EXPECT_EQ(proxy.deleteWhitespaceAndDelimiterOrWord(), "");
  EXPECT_EQ(proxy.getWordBefore(), std::nullopt);
  EXPECT_EQ(proxy.getWordAfter(), std::nullopt);
  EXPECT_EQ(proxy.getCurrentWord(), std::nullopt);
  EXPECT_EQ(proxy.getBeforeUntilWhitespace(), std::nullopt);
  EXPECT_EQ(proxy.countSpacesBefore(), 0);
  EXPECT_EQ(proxy.getCharacterBefore(), std::nullopt);
  EXPECT_EQ(proxy.getCharacterAfter(), std::nullopt);
  EXPECT_EQ(proxy.getContext(), "");
  EXPECT_EQ(proxy.getHistory(std::nullopt), std::vector<std::string>{});
  EXPECT_EQ(proxy.getFirstConnectedDelimiter(), std::nullopt);
  // The edits come after the reads, so the reads see the field as the test set it up. Callers then
  // check whether these three calls reached a field.
  proxy.insertText("x");
  proxy.deleteBackward(3);
  proxy.moveCursor(-1);
}

TEST(RichTextDocumentProxy, WithoutAProxyReadsAreEmptyAndEditsGoNowhere) {
  Host host("hello, ", "world");
  // Keeps a hold on the field, so that it can be inspected after the provider has stopped handing
  // it out.
  auto field = host.field;
  host.provider->proxy = nullptr;
  expectEmptyAnswers(host.proxy);
  EXPECT_EQ(field->text(), "hello, world");
  EXPECT_TRUE(field->edits().empty());
}

TEST(RichTextDocumentProxy, AProviderThatHasGoneIsLikeNoProxy) {
  Host host("hello, ", "world");
  auto field = host.field;
  // The proxy does not own its provider, so dropping the host's pointer is enough to destroy it.
  host.provider.reset();
  EXPECT_EQ(host.proxy.textDocumentProxyProvider(), nullptr);
  expectEmptyAnswers(host.proxy);
  EXPECT_EQ(field->text(), "hello, world");
  EXPECT_TRUE(field->edits().empty());
}

TEST(RichTextDocumentProxy, AHostWithoutContextReadsAsEmpty) {
  Host host("hello, ", "world");
  host.field->setContextWindow(platform::ContextWindow::none());
  expectEmptyAnswers(host.proxy);
  // Edits still reach the field: it only hides its text.
  EXPECT_EQ(host.field->text(), "helloworld");
}

TEST(RichTextDocumentProxy, AsksTheProviderAnewForEveryDeletion) {
  // The host switches fields while a multi-character deletion is under way: the rest of the
  // deletions go to the new field, and none once the host has no field.
  class SwitchingProvider : public platform::TextDocumentProxyProvider {
   public:
    // Hands out a different field on each request, so the texts at the end show which request each
    // deletion used.
    std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override {
      ++asked;
      if (asked == 1) return first;
      if (asked == 2) return second;
      return nullptr;
    }
    int asked = 0;
    std::shared_ptr<platform::HostTextField> first = std::make_shared<platform::HostTextField>("abc");
    std::shared_ptr<platform::HostTextField> second = std::make_shared<platform::HostTextField>("xyz");
  };
  auto provider = std::make_shared<SwitchingProvider>();
  RichTextDocumentProxy proxy(provider);
  proxy.deleteBackward(4);
  // Four deletions ask four times: the first takes "c", the second takes "z", and the last two
  // find no field. A missing field does not end the loop early.
  EXPECT_EQ(provider->asked, 4);
  EXPECT_EQ(provider->first->text(), "ab");
  EXPECT_EQ(provider->second->text(), "xy");
}

TEST(RichTextDocumentProxy, FollowsTheHostsCurrentField) {
  Host host("first field");
  EXPECT_EQ(host.proxy.getWordBefore(), "field");
  auto other = std::make_shared<platform::HostTextField>("second text");
  // The proxy is not told of the switch; the next query finds the new field through the provider.
  host.provider->proxy = other;
  EXPECT_EQ(host.proxy.getWordBefore(), "text");
  host.proxy.insertText("s");
  EXPECT_EQ(other->text(), "second texts");
  EXPECT_EQ(host.field->text(), "first field");
}

TEST(RichTextDocumentProxy, ReadsOnlyWhatTheHostShows) {
  // A host that shows the last few characters: the word queries see a cut-off text.
  Host host("The cat sat on the mat", " today");
  // The window limits both sides of the cursor to five clusters.
  host.field->setContextWindow(platform::ContextWindow::lastGraphemes(5));
  EXPECT_EQ(host.proxy.textBefore(), "e mat");
  EXPECT_EQ(host.proxy.textAfter(), " toda");
  // "mat" is the word in progress, and the "e" cut off from "the" counts as a whole word, since
  // the proxy cannot know that more precedes it.
  EXPECT_EQ(host.proxy.getHistory(std::nullopt), std::vector<std::string>{"e"});
  host.field->setContextWindow(platform::ContextWindow::paragraph());
  // Once the whole paragraph is visible the same cursor position gives the full history, so the
  // cut-off answer was not kept.
  EXPECT_EQ(host.proxy.getHistory(std::nullopt), (std::vector<std::string>{"the", "on", "sat", "cat", "The"}));
}

}  // namespace
}  // namespace orvala
