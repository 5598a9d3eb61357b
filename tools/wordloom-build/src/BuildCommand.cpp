/*
 * Turns an argument list into a CommandLine, runs the build it describes and prints what came out.
 * parseCommandLine fills the settings and rejects combinations that cannot run, so the later
 * functions rely on a checked command and test little themselves. runBuild resolves the sources,
 * builds the language data in memory, writes it to a staging folder, commits that folder and, for
 * the pack command, archives it and updates the store index. Its BuildReport carries the results
 * to printSummary, which reads them and changes nothing.
 */
#include "tools/wordloom-build/src/BuildCommand.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <limits>

#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "tools/wordloom-build/src/LexiconFileWriter.h"
#include "tools/wordloom-build/src/OutputFolder.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

// Parses a whole option value and checks it against min and max, both inclusive. std::stoull stops
// at the first character it cannot use, so "12x" leaves used at 2 while the size is 3, and the
// value is refused.
uint64_t parseNumber(const std::string& flag, const std::string& value, uint64_t min, uint64_t max) {
  size_t used = 0;
  unsigned long long n = 0;
  try {
    n = std::stoull(value, &used);
  } catch (const std::exception&) {
    // Reached when the text holds no number or one too large for the type. Zero then differs from
    // the size of any non-empty value; the empty value needs its own test below.
    used = 0;
  }
  // std::stoull accepts a minus sign and wraps the result, so "-1" would turn into a huge positive
  // number; the sign is therefore refused by itself.
  if (used != value.size() || value.empty() || value[0] == '-' || n < min || n > max)
    throw UsageError(flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not \"" + value + "\"");
  return n;
}

// The unit is picked from the exact size and the rounding comes after: 1536 gives "1.5 KiB", and
// 1048575, one byte short of a MiB, still prints as "1024.0 KiB".
std::string humanBytes(uint64_t bytes) {
  char buffer[32];
  if (bytes >= 1024 * 1024)
    std::snprintf(buffer, sizeof buffer, "%.1f MiB", bytes / (1024.0 * 1024.0));
  else if (bytes >= 1024)
    std::snprintf(buffer, sizeof buffer, "%.1f KiB", bytes / 1024.0);
  else
    std::snprintf(buffer, sizeof buffer, "%llu B", static_cast<unsigned long long>(bytes));
  return buffer;
}

// "en", "pt-BR", "zh_Hant": two or three lower-case letters, then optional subtags.
bool isLanguageName(const std::string& name) {
  size_t i = 0;
  while (i < name.size() && name[i] >= 'a' && name[i] <= 'z') ++i;
  // The scan stops at the first character that is not a lower-case letter, so "EN" stops at 0 and
  // "engl" at 4, and both fail here.
  if (i < 2 || i > 3) return false;
  while (i < name.size()) {
    if (name[i] != '-' && name[i] != '_') return false;
    // Steps over the separator and marks where the subtag begins. In "pt-BR" start is 3 and the
    // scan ends at 5, a length of 2; in "pt-" the length is 0, which the range test below refuses.
    const size_t start = ++i;
    while (i < name.size() && std::isalnum(static_cast<unsigned char>(name[i]))) ++i;
    if (i - start < 2 || i - start > 8) return false;
  }
  return true;
}

// "2024-05-31".
bool isDate(const std::string& s) {
  // The length is tested first, which keeps the fixed indexes here and in the loop inside the
  // string.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

// Nothing in this text is derived from the parser. The defaults in brackets and the ranges repeat
// what the settings types and parseCommandLine hold, so a change there has to be made here by
// hand; the upper limit of --max-order, for one, is kMaxNgramOrder in the parser.
std::string usageText() {
  return R"(usage: wordloom-build en --out DIR [--data DIR] [options]
       wordloom-build LANG SOURCES --out DIR [options]
       wordloom-build pack LANG [SOURCES] --out DIR --store DIR [--name NAME]
                      [--date YYYY-MM-DD] [options]

Builds a language's reference folder for the word engine.

The first form builds English from the pinned packages in data/node_modules
(word counts, Brown and nlp-corpus sentences, emoji keywords, and the
naughty-words list of words left out); --data names another node_modules
folder. The second form builds any language from SOURCES: at least one word
source and one text source. Each option may be given more than once.
Word sources:
  --counts FILE   word counts: "word<TAB>count" lines, or a .json array of
                  {"word": ..., "count": ...} objects
  --words FILE    a word list without counts, one word a line (hunspell
                  "/flags" dropped; not UTF-8 means ISO-8859-1): each word is
                  counted in the text, a word the text lacks counts 1;
                  unlisted words that the text other than manual pages
                  uses 3 times or more are added
  --presage FILE  a presage n-gram database: the word counts of its _1_gram
                  table; its word pairs and triples add to the n-gram counts
  --ranked FILE   a frequency list by rank only, one word a line, the most
                  frequent first: the word at rank r counts scale / r
                  (scaled to the text on the words both share; at least 1),
                  added to its count from the other sources
Text sources (for counts and n-grams):
  --text DIR      every *.txt (plain UTF-8 text) and *.json (an array of
                  sentence strings) file below DIR
  --man DIR       the manual pages below DIR (troff, gzip-compressed or not)
  --fortunes PATH a fortune file, or the fortune files of a folder
Optional:
  --emoji FILE    emoji keywords: a JSON object {"emoji": [keywords]}, or a
                  CLDR annotations.json
  --blocked-words FILE
                  words never to offer: a .json array of strings, or one a
                  line; entries of several words are skipped

The third form builds as the first two do (pack en takes the pinned data), adds
"info.json" to the folder, writes the folder's zip archive into the store
folder as languages/LANG.zip and puts the pack's entry (name, short name,
date, SHA-256, href) into the store's index-3.json.
  --store DIR     the store folder (created when missing)
  --name NAME     the language's display name (the keyboard's name for LANG)
  --date DATE     the pack's date (today, UTC)

Options:
  --out DIR               the folder to write; an older one is replaced whole
                          only when wordloom-build wrote it (or it is empty)
  --min-count N           leave out list words counted fewer than N times (1)
  --max-words N           keep only the N most frequent words (0 = all) (0)
  --ties-by-stem          among words of equal count, keep first those whose
                          stem the other words use most (for lists of many
                          inflected forms that --max-words cuts)
  --min-contraction N     corpus occurrences an apostrophe word needs (3)
  --max-order N           longest n-gram, 2 to 5 (4, what the scorer uses)
  --min-ngram-count N     leave out n-grams seen fewer than N times (2)
  --held-out-every N      hold out every N-th sentence for evaluation (20;
                          0 holds out none)
  --max-emoji-per-word N  (16)
  --data-version N        the reference's vocab and ngram numbers; raise it
                          for each new release of the data (1)
  --quiet                 no progress lines
  --help                  this text
  --version               the version

Bad input stops the build with a message naming the file and exit status 1;
a wrong command line gives exit status 2. Nothing is left behind on failure:
the folder is written beside DIR and renamed into place at the end.
)";
}

// Makes one pass over the arguments, then checks how the options fit together. The checks wait
// until the loop has ended so that options may come in any order. A repeated option for a list
// adds to it, while a repeated single-valued option keeps the last value.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  SourcePaths& p = c.sources;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i, so the loop does not meet the value again as an argument. The reference a was
    // bound before that and still names the option in later messages. A value is taken as it
    // stands, even with a leading dash: "--out --quiet" makes "--quiet" the folder.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    // Gives access to the pack options and fails when the command is not pack. Since pack has to
    // be the first argument, c.pack is already set by the time one of its options is met.
    auto pack = [&]() -> PackOptions& {
      if (!c.pack) throw UsageError(a + " is for the pack command");
      return *c.pack;
    };
    // Limiting the counts to 32 bits means that the cast of the --held-out-every value to uint32_t
    // below loses nothing.
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    // The order of this chain matters. The word pack is the command only in first place and an
    // ordinary argument elsewhere. The test for a leading dash follows the known options, so that
    // it catches just the unknown ones, and precedes the language, so that a mistyped option is
    // not taken for a language name.
    if (a == "--help" || a == "-h")
      c.help = true;
    else if (a == "--version")
      c.version = true;
    else if (i == 0 && a == "pack")
      c.pack.emplace();
    else if (a == "--quiet")
      c.quiet = true;
    else if (a == "--out")
      c.out = value();
    else if (a == "--data")
      c.dataDir = value();
    else if (a == "--counts")
      p.counts.push_back(value());
    else if (a == "--words")
      p.words.push_back(value());
    else if (a == "--presage")
      p.presage.push_back(value());
    else if (a == "--ranked")
      p.ranked.push_back(value());
    else if (a == "--text")
      p.textFolders.push_back(value());
    else if (a == "--man")
      p.manFolders.push_back(value());
    else if (a == "--fortunes")
      p.fortunes.push_back(value());
    else if (a == "--emoji")
      p.emoji = value();
    else if (a == "--blocked-words")
      p.blockedWords = value();
    else if (a == "--store")
      pack().store = value();
    else if (a == "--name")
      pack().name = value();
    else if (a == "--date")
      pack().date = value();
    else if (a == "--min-count")
      c.settings.vocabulary.minCount = parseNumber(a, value(), 1, kMax);
    else if (a == "--max-words")
      c.settings.vocabulary.maxWords = parseNumber(a, value(), 0, kMax);
    else if (a == "--ties-by-stem")
      c.settings.vocabulary.tiesByStemFamily = true;
    else if (a == "--min-contraction")
      c.settings.vocabulary.minContractionCount = parseNumber(a, value(), 1, kMax);
    else if (a == "--max-order")
      c.settings.ngrams.maxOrder = static_cast<int>(parseNumber(a, value(), 2, kMaxNgramOrder));
    else if (a == "--min-ngram-count")
      c.settings.ngrams.minCount = parseNumber(a, value(), 1, kMax);
    else if (a == "--held-out-every")
      c.settings.heldOut.every = static_cast<uint32_t>(parseNumber(a, value(), 0, kMax));
    else if (a == "--data-version")
      c.writer.dataVersion = static_cast<int>(parseNumber(a, value(), 1, INT_MAX));
    else if (a == "--max-emoji-per-word")
      c.settings.emoji.maxPerWord = parseNumber(a, value(), 1, kMax);
    else if (!a.empty() && a[0] == '-')
      throw UsageError("unknown option " + a);
    else if (c.language.empty())
      c.language = a;
    else
      throw UsageError("unexpected argument \"" + a + "\"");
  }
  // Help and version skip the checks below, so "--help" works without a language or an output
  // folder. Errors met inside the loop, such as an unknown option, are still thrown before this
  // point.
  if (c.help || c.version) return c;
  if (c.language.empty()) throw UsageError("name the language to build (such as en)");
  if (!isLanguageName(c.language))
    throw UsageError("\"" + c.language + "\" is not a language name (such as en or pt-BR)");
  if (c.out.empty()) throw UsageError("--out DIR is required");
  if (c.pack && c.pack->store.empty()) throw UsageError("pack needs --store DIR");
  // A plain build accepts "pt-BR" as a language name, but a pack needs "pt-br", so upper case is
  // looked for separately and matters for packs alone.
  const bool lowerCase =
      std::none_of(c.language.begin(), c.language.end(), [](unsigned char ch) { return std::isupper(ch); });
  if (c.pack && (!orvala::isPlainLanguageTag(c.language) || !lowerCase))
    throw UsageError(
        "a pack's short name names its folder: lower-case letters and digits, such as fr or pt-br, not \"" +
        c.language + "\"");
  // An empty date means today, as describePack reads it, and so is not tested.
  if (c.pack && !c.pack->date.empty() && !isDate(c.pack->date))
    throw UsageError("--date needs a date such as 2024-05-31, not \"" + c.pack->date + "\"");
  const bool hasWords = !p.counts.empty() || !p.words.empty() || !p.presage.empty() || !p.ranked.empty();
  const bool hasText = !p.textFolders.empty() || !p.manFolders.empty() || !p.fortunes.empty();
  // An emoji or blocked-words file alone also counts as naming sources. "en --emoji FILE" thus
  // stops at the missing word source below instead of building from the pinned data without the
  // file.
  const bool generic = hasWords || hasText || p.emoji || p.blockedWords;
  if (generic && !hasWords) throw UsageError("name a word source (--counts, --words, --presage or --ranked)");
  if (generic && !hasText) throw UsageError("name a text source (--text, --man or --fortunes)");
  if (!generic && c.language != "en")
    throw UsageError("only en has pinned data; give word and text sources for " + c.language);
  // Here the sources come from the command line, so a --data folder would have no effect; it is
  // refused rather than ignored.
  if (generic && c.dataDir) throw UsageError("--data is for the pinned English data only");
  return c;
}

LanguageSources resolveSources(const CommandLine& command) {
  if (command.isGeneric()) return genericSources(command.language, command.sources);
  return pinnedEnglishSources(command.dataDir.value_or(defaultPackagesDir()));
}

// Starts from the paths that the resolved sources report and adds the folders as they were typed,
// so that a folder counts as an input itself and not just through the files found in it. Repeated
// paths are left in.
std::vector<std::filesystem::path> inputPaths(const CommandLine& command, const LanguageSources& sources) {
  std::vector<std::filesystem::path> inputs = sources.inputPaths();
  const SourcePaths& p = command.sources;
  for (const auto* given : {&p.textFolders, &p.manFolders, &p.fortunes})
    inputs.insert(inputs.end(), given->begin(), given->end());
  if (command.dataDir) inputs.push_back(*command.dataDir);
  return inputs;
}

// Needs command.pack to be set, since it is dereferenced without a test; runBuild calls this for
// the pack command only. The name falls back from --name to the keyboard's display name and then
// to the short name itself. The hash stays unset until runBuild has written the archive.
PackDescriptor describePack(const CommandLine& command) {
  PackDescriptor d;
  d.shortName = command.language;
  d.name = !command.pack->name.empty()
               ? command.pack->name
               : orvala::display_name_for_short_name(command.language).value_or(command.language);
  d.date = !command.pack->date.empty() ? command.pack->date : todayUtc();
  d.href = packHref(command.language);
  return d;
}

// Each step uses what the one before it produced. The sources are resolved first because the
// output folder is told which paths are inputs. The index is updated last, so a failure while
// archiving or hashing leaves it without an entry for an unfinished archive.
BuildReport runBuild(const CommandLine& command, std::ostream* progressOut, bool redrawProgress) {
  const auto started = std::chrono::steady_clock::now();
  Progress progress(progressOut, redrawProgress);
  const LanguageSources sources = resolveSources(command);
  StagedOutputFolder folder(command.out, inputPaths(command, sources));
  BuildReport report;
  // Works on a copy, because the command is const and the language's rules replace some of its
  // values.
  BuildSettings settings = withLanguageRules(command.settings, command.language);
  // A test that the caller has already set is kept. parseCommandLine sets none itself.
  if (!settings.emoji.accept) settings.emoji.accept = isPredictableEmoji;
  report.data = buildLanguageData(sources, settings, progress);

  WrittenFolder written = writeReferenceFolder(report.data, folder.staging(), command.writer, progress);
  // The pack's info has to be in the staging folder before the commit, so that the folder arrives
  // at its destination with it and the archive made from there holds it too.
  if (command.pack) {
    report.pack = describePack(command);
    writePackInfo(folder.staging(), *report.pack);
  }
  // The archive step reads the destination folder, so the commit must come first.
  folder.commit();
  report.folder = folder.destination();
  if (report.pack) {
    progress.begin("writing the pack archive and the store index", 0);
    // The href is relative to the store folder and serves two purposes: it is the place of the
    // archive on disk, as in languages/fr.zip below the store, and the link in the index entry.
    report.archive = command.pack->store / report.pack->href;
    writePackArchive(report.folder, report.archive);
    // The hash covers the finished archive, so it is taken after the writing and before the
    // descriptor goes into the index.
    report.pack->hash = sha256File(report.archive);
    updateStoreIndex(command.pack->store, *report.pack);
    progress.end();
  }
  // This list was returned before writePackInfo ran, so info.json is not in it and does not enter
  // the total that printSummary prints.
  report.files = std::move(written.files);
  report.storedNgrams = std::move(written.storedNgrams);

  // The steady clock is not moved by changes to the system time. The span includes the pack steps.
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

// Prints one labelled row per fact and leaves out rows that have nothing to tell, such as those
// for word lists, ranked lists or a pack when the build had none.
void printSummary(std::ostream& out, const BuildReport& report) {
  // Labels in one column wide enough for the longest, so the values line up.
  auto row = [&out](const std::string& label) -> std::ostream& {
    // "language" has 8 letters and gets 10 spaces, "n-grams, order 2" has 16 and gets 2. The
    // comparison guards the unsigned subtraction, which would wrap for a longer label; such a
    // label gets a single space.
    constexpr size_t kLabelWidth = 18;
    return out << label << std::string(kLabelWidth > label.size() ? kLabelWidth - label.size() : 1, ' ');
  };
  const LanguageData& d = report.data;
  const VocabularyStats& v = d.vocabulary.stats();
  row("language") << d.language << "\n";
  // A path may contain control characters, which a terminal would act on instead of showing; the
  // fragments and the archive path below are escaped for the same reason.
  row("folder") << escapeControlCharacters(report.folder.string()) << "\n";
  row("words") << d.vocabulary.words().size() << " (list " << v.listWords << ", contractions added "
               << v.contractionsAdded << ", fragments left out " << v.fragmentsDropped << ", blocked " << v.blockedWords
               << ", below --min-count " << v.belowMinCount << ", cut by --max-words " << v.cutByMaxWords << ")\n";
  if (d.listedWordsInText + d.listedWordsAtFloor > 0)
    row("listed words") << d.listedWordsInText + d.listedWordsAtFloor << " (" << d.listedWordsInText
                        << " counted in the text, " << d.listedWordsAtFloor << " at the floor count; "
                        << d.unlistedWordsAdded << " words of the running text added)\n";
  // A ranked word counts scale / rank, so the scale is itself the count of rank 1. The cast drops
  // its fraction.
  if (d.rankedWords > 0)
    row("ranked words") << d.rankedWords << " (" << d.rankedWordsInText << " in the text; rank 1 counts "
                        << static_cast<uint64_t>(d.rankedScale) << ")\n";
  if (!v.fragmentExamples.empty()) {
    std::string examples;
    for (size_t i = 0; i < v.fragmentExamples.size(); ++i) examples += (i ? " " : "") + v.fragmentExamples[i];
    row("fragments") << escapeControlCharacters(examples) << "\n";
  }
  row("sentences") << d.sentencesRead << " read, " << d.evaluationPhrases.size() << " held out, " << d.ngrams.sentences
                   << " counted (" << d.trainingTokens << " tokens)\n";
  // The tables and storedNgrams run in parallel, one element per order. An order that the writer
  // reported no number for prints as 0 stored.
  for (size_t i = 0; i < d.ngrams.tables.size(); ++i) {
    const NgramTable& t = d.ngrams.tables[i];
    row("n-grams, order " + std::to_string(t.order))
        << (i < report.storedNgrams.size() ? report.storedNgrams[i] : 0) << " stored (" << t.entries.size()
        << " kept of " << t.distinct << " seen)\n";
  }
  size_t withSynonym = 0;
  // The comparison yields a bool, which adds 1 for a word with a synonym and 0 otherwise.
  for (const WordEmoji& w : d.emoji.words) withSynonym += !w.synonym.empty();
  row("emoji") << d.emoji.emojiRead << " read, " << d.emoji.words.size() << " words with emoji, " << withSynonym
               << " emoji synonyms\n";
  uint64_t total = 0;
  for (const WrittenFile& f : report.files) {
    // Names are padded to 20 characters so that the sizes line up: a name of 9 letters gets 11
    // spaces, and one of 20 or more gets a single space.
    row("file") << f.name << std::string(f.name.size() < 20 ? 20 - f.name.size() : 1, ' ') << humanBytes(f.bytes)
                << "\n";
    total += f.bytes;
  }
  // Formatting in a buffer leaves the precision and the flags of the caller's stream untouched.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", report.seconds);
  row("total size") << humanBytes(total) << "\n";
  if (report.pack) {
    std::error_code ec;
    // With an error code, file_size does not throw but returns the largest value of its type on
    // failure, so ec decides below whether to print the size or 0.
    const auto bytes = std::filesystem::file_size(report.archive, ec);
    row("pack archive") << escapeControlCharacters(report.archive.string()) << " " << humanBytes(ec ? 0 : bytes)
                        << "\n";
    row("pack sha-256") << report.pack->hash << "\n";
  }
  row("time") << seconds << "\n";
}

}  // namespace wordloombuild
