// Typing scenarios: key events with the engine's answers placed between them and the clock moved
// to either side of the Blocking time-out, each checked against the host's text, the editing
// state and the candidates, with a host that echoes text notifications and with one that does not.
#include <cctype>
#include <functional>

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

using Script = std::function<void(EngineHarness&)>;

// One row of the table: a script run on a fresh harness, and what must hold when it ends. The rows
// are brace-initialised by position, so a new field has to go last or every row must change.
struct Scenario {
  std::string name;
  Script script;
  std::string text;
  std::string state;
  // Empty means that the candidates are not checked, not that the bar must be empty.
  std::vector<std::string> candidates;
};

std::vector<Scenario> scenarios() {
  return {
      {"letters are corrected as the answers arrive",
       [](EngineHarness& h) {
         h.type("hw");
         h.answer({"he", "hw"});
         h.type("llo");
         // This answers all five taps, so "hello" replaces the "he" put in by the first answer
         // together with the "llo" typed after it.
         h.answer({"hello", "hells"});
       },
       "hello",
       "AppendWord",
       {"hello", "hells"}},
      {"an answer for an older request is ignored",
       [](EngineHarness& h) {
         h.type("hwl");
         h.type("lo");
         // Requests count from zero, one for each letter: number 2 was sent for "hwl", while
         // number 4, for "hwllo", is the open one.
         h.answerRequest(2, {"hel"});
       },
       "hwllo",
       "AppendWord",
       {}},
      {"space commits the best word",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello", "hells"});
         h.space();
       },
       "hello ",
       "doubleSpaceReady",
       {}},
      {"a tapped candidate replaces the word and gets a space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello", "hells"});
         // The space comes from the keyboard, not the user, and the state records that. It lets a
         // later delimiter go before the space and a typed space be absorbed.
         h.choose("hells");
       },
       "hells ",
       "AppendAutoSingleSpace",
       {}},
      {"double space becomes a full stop",
       [](EngineHarness& h) {
         h.type("hi");
         h.answer({"hi"});
         h.space();
         h.space();
       },
       "hi. ",
       "AppendDelimiterSpace",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"no full stop after a comma",
       [](EngineHarness& h) {
         h.type("hi");
         h.answer({"hi"});
         h.press(",");
         h.space();  // absorbed: the comma's automatic space is there already
         // The second press is typed as a plain space, giving "hi," and two spaces. After a word
         // the same press would have made a full stop.
         h.space();
       },
       "hi,  ",
       "AppendSpace",
       {}},
      {"a delimiter goes before the automatic space",
       [](EngineHarness& h) {
         h.choose("hello");
         h.press(",");
         // The steps are "hello ", then "hello, ", then "hello,! ": each mark goes in before the
         // automatic space, which stays at the end.
         h.press("!");
       },
       "hello,! ",
       "AppendAutoSpace",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"a delimiter commits the word and takes its space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.press(".");
         // No answer is given for "ok", so it stays as typed, straight after the full stop's
         // automatic space.
         h.type("ok");
       },
       "hello. ok",
       "AppendWord",
       {}},
      {"no automatic space after a number",
       [](EngineHarness& h) {
         h.precise("3");
         h.answer({"3"});
         // After a digit the comma commits without adding a space, so the field ends in "3,".
         h.press(",");
       },
       "3,",
       "AppendDelimiterCandidate",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"deleting a letter shortens the word and asks again",
       [](EngineHarness& h) {
         h.type("helo");
         h.deleteCharacter();
         h.answer({"hel", "he"});
       },
       "hel",
       "AppendWord",
       {"hel", "he"}},
      {"deleting a word offers its candidates again",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.space();
         h.deleteWord();
         // Four words are offered and three are shown. The text stays empty, because the answer
         // only refills the bar and does not put the deleted word back.
         h.answer({"hello", "help", "hells", "hallo"});
       },
       "",
       "AppendSpace",
       {"hello", "help", "hells"}},
      {"Blocking: the answer within 0.2 s commits, then the queued letters follow",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.wait(0.05);
         h.space();
         h.wait(0.1);
         h.type("th");
         // The wait is measured from the request, not from the space: 0.05 + 0.1 = 0.15 s have
         // passed, so the answer is in time. The word is corrected first, then the space and "th"
         // follow in the order they were typed.
         h.answerRequest(4, {"hello"});
       },
       "hello th",
       "AppendWord",
       {}},
      {"Blocking: the first event 0.2 s after the request applies the buffered space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.space();
         h.wait(0.1);
         h.press("t");  // queued
         // This brings the time since the request to 0.25 s. The next key ends the wait with the
         // word as typed, and the space, "t" and "h" come out in order.
         h.wait(0.15);
         h.press("h");                   // the wait has run out
         h.answerRequest(4, {"hello"});  // too late for a word already left
       },
       "hwllo th",
       "AppendWord",
       {}},
      {"Blocking: an event exactly 0.2 s after the request ends the wait",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.space();
         // The limit itself counts as run out: at exactly 0.2 s the "t" is not queued, and "hwllo"
         // is left uncorrected.
         h.wait(0.2);
         h.press("t");
       },
       "hwllo t",
       "AppendWord",
       {}},
      {"Blocking: a delimiter and enter are applied in order after the answer",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.press(",");
         h.enter();
         // The answer releases both keys in turn: the comma commits "hello" and adds its space,
         // then enter adds the line break after that space.
         h.answerRequest(4, {"hello"});
       },
       "hello, \n",
       "AppendSpace",
       {}},
      {"reload in the middle of a word: the stale candidates are not committed",
       [](EngineHarness& h) {
         h.type("hw");
         h.answer({"he"});
         h.engine->loaded = false;
         h.type("llo");
         // The "hello" comes from the shown "he" plus "llo", not from an answer. No request is
         // open, so the space does not wait, and committing the old best candidate would have cut
         // the word back to "he".
         h.space();
       },
       "hello ",
       "doubleSpaceReady",
       {}},
      {"enter commits the best word",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.enter();
       },
       "hello\n",
       "AppendSpace",
       {}},
      {"an apostrophe inside a word joins it and the space commits the whole word",
       [](EngineHarness& h) {
         h.type("don");
         h.answer({"son", "don"});
         // The field shows "son" at this point. The apostrophe must not commit it, or the later
         // answer "don't" could no longer replace the whole word.
         h.precise("'");
         h.type("t");
         h.answer({"don't", "son't"}, "don't");
         h.space();
       },
       "don't ",
       "doubleSpaceReady",
       {}},
      {"a typographic apostrophe joins the word as the engine's apostrophe",
       [](EngineHarness& h) {
         h.type("let");
         h.answer({"let"});
         // U+2019 takes three bytes in UTF-8 and the plain apostrophe in the answer takes one, so
         // the replacement has to go by characters for the field to end as "let's ".
         h.precise("\u2019");
         h.type("w");
         h.answer({"let's", "let'w"}, "let'w");
         h.space();
       },
       "let's ",
       "doubleSpaceReady",
       {}},
      {"a hyphen inside a word joins it",
       [](EngineHarness& h) {
         h.type("e");
         h.answer({"a", "e"});
         // The first answer has put "a" in the field. The hyphen keeps the word open, so "e-mail"
         // can still replace everything from its first letter.
         h.press("-");
         h.type("mail");
         h.answer({"e-mail"}, "e-mail");
       },
       "e-mail",
       "AppendWord",
       {"e-mail"}},
      {"a hyphen with no word in progress stays a delimiter",
       [](EngineHarness& h) { h.press("-"); },
       "-",
       "AppendDelimiter",
       {}},
      {"an address is neither live-corrected nor corrected when committed",
       [](EngineHarness& h) {
         h.type("ww");
         h.answer({"we", "ww"});
         h.type("w");
         h.answer({"was", "www"});
         // "was" is the best candidate here, yet the full stop keeps "www" and adds no automatic
         // space. The same holds for "Example" at the second full stop.
         h.press(".");
         h.type("example");
         h.answer({"Example"});
         h.press(".");
       },
       "www.example.",
       "AppendDelimiterCandidate",
       {}},
      {"after a deletion the answers fill the bar but leave the text until the next letter",
       [](EngineHarness& h) {
         h.type("line");
         h.answer({"line"});
         h.deleteCharacter();
         // The best answer is "Lin", but the field keeps "lin": straight after a deletion, a
         // correction would change text the user has just edited.
         h.answer({"Lin", "lin"}, "lin");
       },
       "lin",
       "AppendWord",
       {"Lin", "lin"}},
      {"the next letter after a deletion lets the answers correct the word again",
       [](EngineHarness& h) {
         h.type("line");
         h.answer({"line"});
         h.deleteCharacter();
         h.answer({"Lin", "lin"}, "lin");
         h.type("m");
         h.answer({"limb"});
       },
       "limb",
       "AppendWord",
       {"limb"}},
      {"a one-tap word deleted leaves the predictions after a space",
       [](EngineHarness& h) {
         h.type("a");
         h.answer({"a"});
         // With its only tap gone there is no word left, so the state is the one after a space and
         // not AppendWord with an empty word.
         h.deleteCharacter();
       },
       "",
       "AppendSpace",
       {}},
      {"a space right after the full stop's automatic space is absorbed once",
       [](EngineHarness& h) {
         h.type("end");
         h.answer({"end"});
         h.press(".");
         // Only the state changes: the text keeps its single space, and AppendSpace means the next
         // space is no longer absorbed.
         h.space();
       },
       "end. ",
       "AppendSpace",
       {}},
      {"a space right after a tapped candidate's space is absorbed, the next makes a full stop",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello", "hells"});
         h.choose("hells");
         h.space();
         // The absorbed press still counts as the first of a double space, so this one turns
         // "hells " into "hells. ". After a comma the same two presses give a second space
         // instead.
         h.space();
       },
       "hells. ",
       "AppendDelimiterSpace",
       {}},
      {"a candidate tapped during a Blocking wait replaces the word the wait is for",
       [](EngineHarness& h) {
         h.type("hel");
         h.answer({"Hel", "help"});
         h.type("o");  // its answer is not in yet
         h.space();    // waits for it
         // The choice replaces the whole "Helo", including the letter still waiting for its
         // answer, and drops the buffered space. Otherwise the candidate's own space would be
         // followed by a second one.
         h.choose("Hel");
       },
       "Hel ",
       "AppendAutoSingleSpace",
       {}},
      {"an accented word replaced by a candidate keeps the space before it",
       [](EngineHarness& h) {
         h.type("said");
         h.answer({"said"});
         h.space();
         // "naïv" is four characters but five bytes. Deleting five characters to make room for
         // "naive" would also take the space and leave "saidnaive".
         h.type("na\u00EFv");
         h.answer({"naive"});
       },
       "said naive",
       "AppendWord",
       {"naive"}},
      {"deleting a character of an accented word leaves whole characters",
       [](EngineHarness& h) {
         h.type("caf\u00E9");
         h.answer({"caf\u00E9"});
         // The last character is two bytes long in UTF-8. Removing one byte would leave half a
         // character behind "caf".
         h.deleteCharacter();
       },
       "caf",
       "AppendWord",
       {}},
  };
}

// The parameter says whether the host echoes text notifications. Each scenario must end the same
// way with both kinds of host.
class Scenarios : public ::testing::TestWithParam<bool> {};

TEST_P(Scenarios, EndInTheirTextStateAndCandidates) {
  for (const auto& s : scenarios()) {
    // All scenarios run inside one test, so the trace is what names the failing one.
    SCOPED_TRACE(s.name);
    EngineHarness h("", "", GetParam());
    h.setSetting(OrvalaSetting::Autocaps, false);
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
    s.script(h);
    EXPECT_EQ(h.text(), s.text);
    EXPECT_EQ(h.state(), s.state);
    if (!s.candidates.empty()) {
      EXPECT_EQ(h.candidateTexts(), s.candidates);
    }
  }
}

// These run as Host/Scenarios. The plain TESTs below share the name but not the parameter, and run
// once with the harness's default host.
INSTANTIATE_TEST_SUITE_P(Host, Scenarios, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Echoing" : "Silent"; });

TEST(Scenarios, AnOutsideChangeDuringBlockingTypesTheQueuedLettersWhereTheCursorIsNow) {
  EngineHarness h;
  h.setSetting(OrvalaSetting::Autocaps, false);
  h.type("hwllo");
  h.space();
  h.type("ab");  // queued behind the wait
  EXPECT_EQ(h.text(), "hwllo");
  h.field->hostReplaceText("new ");
  // The notice of an outside change ends the wait. The buffered space and the commit of "hwllo"
  // are dropped, as that word is gone, but the queued letters are kept: "new " becomes "new ab".
  h.textEngine->providedTextChanged();
  EXPECT_EQ(h.text(), "new ab");
  EXPECT_EQ(h.state(), "AppendWord");
}

TEST(Scenarios, AnEmojiPickedAfterASpaceLeavesTheCandidatesAsTheyWere) {
  EngineHarness h;
  h.setSetting(OrvalaSetting::EmojiPrediction, false);
  h.space();
  // Taken after the space, which may itself ask for predictions, so that the comparisons below
  // cover the emoji alone.
  const auto requests = h.engine->requests.size();
  const auto predictions = h.engine->nextWordContexts.size();
  const auto shown = h.candidateTexts();
  h.choose("\U0001F600", true);
  EXPECT_EQ(h.text(), " \U0001F600 ");
  EXPECT_EQ(h.state(), "AppendAutoSingleSpace");
  EXPECT_EQ(h.engine->requests.size(), requests);
  EXPECT_EQ(h.engine->nextWordContexts.size(), predictions);
  EXPECT_EQ(h.candidateTexts(), shown);
}

TEST(Scenarios, AfterADeletionTheBarSelectsWhatTheFieldShowsAndThatIsWhatIsCommitted) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;  // for "cax", the literal reading
    // The last event, which commits the word in a different way in each row.
    Script end;
    std::string text;
  };
  const auto space = [](EngineHarness& h) { h.space(); };
  const std::vector<Row> rows = {
      {"shown word among the answers, space", {"has", "car", "cay"}, space, "car "},
      {"shown word not among them, space", {"has", "cay"}, space, "car "},
      {"return", {"has", "car"}, [](EngineHarness& h) { h.enter(); }, "car\n"},
      {"a full stop", {"has", "car"}, [](EngineHarness& h) { h.press("."); }, "car. "},
      {"another candidate picked", {"has", "car"}, [](EngineHarness& h) { h.choose("has"); }, "has "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineHarness h;
    h.setSetting(OrvalaSetting::Autocaps, false);
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
    h.type("caxyz");
    h.answer({"carry"});
    ASSERT_EQ(h.text(), "carry");
    h.deleteCharacter();
    // Two deletions shorten both the shown word and its taps: "carry" becomes "car" while "caxyz"
    // becomes "cax". The engine is therefore asked about "cax" although the field reads "car".
    h.deleteCharacter();
    h.answer(row.answers, "cax");
    ASSERT_EQ(h.text(), "car");
    const auto& bar = *h.textEngine->candidates();
    ASSERT_TRUE(bar.selectedCandidateIndex);
    const auto selected = bar.getCandidate(*bar.selectedCandidateIndex);
    ASSERT_TRUE(selected);
    // This must hold even in the row whose answers lack "car". If the bar selected its first
    // answer instead, the space would commit "has" in place of the word on screen.
    EXPECT_EQ(selected->text, "car") << "the bar selects what the field shows";
    row.end(h);
    EXPECT_EQ(h.text(), row.text);
  }
}

TEST(Scenarios, AutoCapitalisedFirstWordAndCommittedCandidate) {
  EngineHarness h;
  // As the keyboard does when it appears over the field.
  h.textEngine->shiftMachine().evalAutoshift();
  h.type("hwllo");
  EXPECT_EQ(h.text(), "Hwllo");
  h.answer({"Hello", "Hells"});
  h.space();
  EXPECT_EQ(h.text(), "Hello ");
  // The word is learned when it is committed, and only in its final form: neither the typed
  // "Hwllo" nor the other candidate reaches the engine.
  EXPECT_EQ(h.engine->learned, (std::vector<std::string>{"Hello"}));
}

// Types each piece in turn: " " as the space bar, a word as its letters (the engine answering
// with the word itself), anything else as one press of that mark.
void typePieces(EngineHarness& h, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    if (piece == " ") {
      h.space();
    } else if (std::isalpha(static_cast<unsigned char>(piece.front()))) {
      h.type(piece);
      // Answering with the same word keeps the text as written and closes the request, so the mark
      // or space that follows is applied at once and does not wait.
      h.answer({piece});
    } else {
      h.press(piece);
    }
  }
}

TEST(Scenarios, AnAddressEndsAtALineBreakAndTheNextLineIsCorrectedAndCapitalised) {
  struct Row {
    const char* name;
    std::vector<std::string> address;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"an e-mail address ending a sentence", {"bob", "@", "example", ".", "net", "."}, "bob@example.net.\nThen "},
      {"a web address", {"www", ".", "example", ".", "com", "."}, "www.example.com.\nThen "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineHarness h;
    // Autocaps stays on in this test, because the capital at the start of the second line is part
    // of what it checks.
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
    typePieces(h, row.address);
    h.enter();
    h.textEngine->shiftMachine().evalAutoshift();
    h.type("thwn");
    // The line break must end the address. If "thwn" still counted as part of it, the space would
    // commit the word as typed, not "Then".
    h.answer({"Then", "Thwn"});
    h.space();
    EXPECT_EQ(h.text(), row.text);
  }
}

// After the keyboard's automatic space, a closing mark joins the punctuation before it and an
// opening one stays after the space.
TEST(Scenarios, AMarkAfterTheAutomaticSpaceJoinsThePunctuationOnlyWhenItCloses) {
  struct Row {
    const char* name;
    // Keys in the order they are pressed; spaces added by the keyboard appear only in the expected
    // text.
    std::vector<std::string> pieces;
    std::string text;
  };
  // The same quotation mark goes either way, depending on the marks before it. In the second row
  // one is open, so the new mark closes it and moves before the space: "yes," and then the space.
  // In the third row the first two form a pair, so the third opens a new quotation and stays after
  // the space.
  const std::vector<Row> rows = {
      {"a quotation opened after a colon", {"said", ":", "\"", "yes"}, "said: \"yes"},
      {"a quotation closed after a comma", {"\"", "yes", ",", "\""}, "\"yes,\" "},
      {"a second quotation opened after a full stop",
       {"\"", "yes", "\"", " ", "no", ".", "\"", "ok"},
       "\"yes\" no. \"ok"},
      {"a bracket opened after a colon", {"below", ":", "(", "a"}, "below: (a"},
      {"a question mark after a comma's space still joins it", {"what", ",", "?"}, "what,? "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineHarness h;
    h.setSetting(OrvalaSetting::Autocaps, false);
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
    typePieces(h, row.pieces);
    EXPECT_EQ(h.text(), row.text);
  }
}

}  // namespace
}  // namespace orvala::testing
