#pragma once
// The running text of a manual page written in the man macros of troff (the translated manual
// pages of Debian's manpages-<lang> packages), for counting words:
//  - prose lines are kept, with the font, size and spacing escapes removed, the named
//    characters that are letters or punctuation written out ("\(aq" is "'", "\(em" "—"),
//    "\-" a hyphen and the escaped blanks "\ ", "\~" blanks;
//  - the words of the font macros (.B, .I, .BR, .IR, ...) are kept as text;
//  - paragraph macros (.PP, .TP, .IP, .SH, ...) end a paragraph (a blank line); headings, the
//    title line, comments, tables (.TS/.TE) and unfilled examples (.nf/.fi, .EX/.EE) are left
//    out, as are all other requests;
//  - pieces of code (options such as "-a" and "--all", paths, assignments, identifiers with
//    "_") are left out, so that "-a" does not count the word "a".
#include <string>
#include <string_view>

namespace wordloombuild {

std::string manPageText(std::string_view troff);

}  // namespace wordloombuild
