#include "tools/wordloom-build/src/Tokenizer.h"

#include <gtest/gtest.h>

#include "tools/wordloom-build/src/LanguageRules.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

using K = TokenKind;

struct TokenCase {
  const char* text;
  std::vector<Token> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, SplitsAsAKeyboardUserTypes) {
  const Tokenizer tokenizer;
  EXPECT_EQ(tokenizer.tokenize(normalizeText(GetParam().text)), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    ::testing::Values(
        // Contractions and possessives are whole words; case is kept as written.
        TokenCase{"I don't know", {{"I", K::Word}, {"don't", K::Word}, {"know", K::Word}}},
        TokenCase{"I'm sure it's John's",
                  {{"I'm", K::Word}, {"sure", K::Word}, {"it's", K::Word}, {"John's", K::Word}}},
        TokenCase{"We'll've gone", {{"We'll've", K::Word}, {"gone", K::Word}}},
        // A typographic apostrophe becomes the typed one.
        TokenCase{"Don\u2019t", {{"Don't", K::Word}}},
        // Text that came split apart is joined again; a quote mark stays a quote mark.
        TokenCase{"do n't", {{"don't", K::Word}}}, TokenCase{"it 's here", {{"it's", K::Word}, {"here", K::Word}}},
        TokenCase{"she 'll go", {{"she'll", K::Word}, {"go", K::Word}}},
        TokenCase{"said 'so'", {{"said", K::Word}, {"'", K::Punctuation}, {"so", K::Word}, {"'", K::Punctuation}}},
        // Leading and trailing apostrophes are not part of a word: no lone "s" or "t" either.
        TokenCase{"the dogs' bones", {{"the", K::Word}, {"dogs", K::Word}, {"'", K::Punctuation}, {"bones", K::Word}}},
        TokenCase{"'em all", {{"'", K::Punctuation}, {"em", K::Word}, {"all", K::Word}}},
        // Punctuation and numbers are tokens of their own kinds.
        TokenCase{"Hello, world!",
                  {{"Hello", K::Word}, {",", K::Punctuation}, {"world", K::Word}, {"!", K::Punctuation}}},
        TokenCase{"3.5 kg in 2013", {{"3.5", K::Number}, {"kg", K::Word}, {"in", K::Word}, {"2013", K::Number}}},
        TokenCase{"e-mail", {{"e", K::Word}, {"-", K::Punctuation}, {"mail", K::Word}}},
        TokenCase{"Paris  \t and\u00a0Rome", {{"Paris", K::Word}, {"and", K::Word}, {"Rome", K::Word}}},
        // Accented words come out in NFC whatever form they came in.
        TokenCase{"cafe\u0301 na\u00efve", {{"caf\u00e9", K::Word}, {"na\u00efve", K::Word}}}, TokenCase{"", {}}));

TEST(Tokenizer, ElisionPrefixesComeOffTheirWord) {
  const Tokenizer french(languageRules("fr").elisionPrefixes);
  EXPECT_EQ(french.tokenize(normalizeText("L\u2019eau et l'homme qu'il aime aujourd'hui jusqu'à")),
            (std::vector<Token>{{"L'", K::Word},
                                {"eau", K::Word},
                                {"et", K::Word},
                                {"l'", K::Word},
                                {"homme", K::Word},
                                {"qu'", K::Word},
                                {"il", K::Word},
                                {"aime", K::Word},
                                {"aujourd'hui", K::Word},  // no prefix of the list: one word
                                {"jusqu'", K::Word},
                                {"\u00e0", K::Word}}));
  const Tokenizer italian(languageRules("it").elisionPrefixes);
  EXPECT_EQ(italian.tokenize("Dell'acqua"), (std::vector<Token>{{"Dell'", K::Word}, {"acqua", K::Word}}));
  // English has no elision: "o'clock" and "l'" stay as they are.
  const Tokenizer english(languageRules("en").elisionPrefixes);
  EXPECT_EQ(english.tokenize("l'eau o'clock"), (std::vector<Token>{{"l'eau", K::Word}, {"o'clock", K::Word}}));
}

}  // namespace
}  // namespace wordloombuild
