/*
 * Feeds short troff sources to manPageText and compares the plain prose that comes back with the
 * expected text, then feeds it broken escapes that must not throw. Each case's name is printed on
 * failure, since all cases share one test body.
 */
#include "tools/wordloom-build/src/ManPageText.h"

#include <gtest/gtest.h>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

struct ManCase {
  const char* name;
  const char* troff;
  const char* text;
};

TEST(ManPageText, KeepsTheProseOfAManualPage) {
  // What counts as code is judged word by word: in "inclure /etc/passwd et TAILLE=M, avec st_mode"
  // the path, the assignment and the name with an underscore go, which leaves "inclure et avec".
  const ManCase cases[] = {
      {"escapes and fonts",
       ".TH LS 1 \"2022\"\n.SH NOM\nls \\- afficher\n.PP\nLes \\fIFICHIER\\fPs sont tri\\('es\\ ici, "
       "\\(Fovoil\\(Fc\\&.\n",
       "ls - afficher\n\nLes FICHIERs sont triés ici, «voil».\n"},
      {"unicode and accent names", "Une m\\[u00E9]thode d\\[u0065_0301]j\\(`a \\(oeuvre.\n",
       "Une méthode déjà œuvre.\n"},
      {"options, paths and assignments are code",
       ".TP\n\\fB\\-a\\fP, \\fB\\-\\-all\\fP\ninclure /etc/passwd et TAILLE=M, avec st_mode\n", "inclure et avec\n"},
      {"font macros keep their words", ".B \"mot gras\"\n.IR fichier (5)\nfin\n", "mot gras\nfichier (5)\nfin\n"},
      {"examples, tables, macros and comments are left out",
       ".\\\" a comment\n.nf\ncode here\n.fi\n.EX\nmore code\n.EE\n.TS\nl l.\na\tb\n.TE\n.de XX\nbody\n..\n"
       "texte \\\" trailing comment\n",
       "texte\n"},
      {"a blank line ends a paragraph", "un\n\ndeux\n.PP\n.PP\ntrois\n", "un\n\ndeux\n\ntrois\n"},
  };
  // Accents come as combining marks; the corpus reader brings text to NFC.
  for (const ManCase& c : cases) EXPECT_EQ(toNFC(manPageText(c.troff)), c.text) << c.name;
}

// Inputs that stop inside an escape, a lone control character, and a \[u] without hex digits. Only
// the absence of an exception is checked, not the text returned.
TEST(ManPageText, MalformedEscapesEndQuietly) {
  for (const char* troff : {"\\", "a\\(", "a\\[unclosed", "\\f", "\\s+", "\\w'open", "\\*(", ".", "'", "\\[u]"})
    EXPECT_NO_THROW(manPageText(troff)) << troff;
}

}  // namespace
}  // namespace wordloombuild
