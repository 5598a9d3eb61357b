// Builds a tiny made-up language end to end, through the command line's own path, and reads
// the folder back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "tools/wordloom-build/src/BuildCommand.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::readLines;
using testing::readRows;
using testing::TempDir;

class FixtureLanguageBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture_ = testing::writeFixtureLanguage(dir_.path());
        command_ = parseCommandLine({"xx", "--counts", fixture_.counts.string(), "--text",
                                     fixture_.textFolder.string(), "--emoji", fixture_.emoji.string(), "--out",
                                     (dir_ / "out").string(), "--min-ngram-count", "1"});
        report_ = runBuild(command_, nullptr);
        for (const auto& row : readRows(dir_ / "out" / "words.tsv")) words_[row.at(0)] = row;
    }

    TempDir dir_;
    testing::FixtureLanguage fixture_;
    CommandLine command_;
    BuildReport report_;
    std::map<std::string, std::vector<std::string>> words_;
};

TEST_F(FixtureLanguageBuild, WritesEveryFileOfTheFolder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"words.tsv", "ngrams-2.tsv", "ngrams-3.tsv", "ngrams-4.tsv", "emoji.tsv",
                                            "emoji-synonyms.tsv", "eval-phrases.txt"}));
    std::set<std::string> reported;
    for (const auto& f : report_.files) {
        reported.insert(f.name);
        EXPECT_EQ(f.bytes, std::filesystem::file_size(dir_ / "out" / f.name)) << f.name;
    }
    EXPECT_EQ(reported, names);
    // Nothing but the folder itself is left beside it.
    size_t besideOut = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        besideOut += entry.path().filename().string().find("out") != std::string::npos;
    EXPECT_EQ(besideOut, 1u);
}

TEST_F(FixtureLanguageBuild, VocabularyIsAKeyboardUsers)
{
    for (const char* word : {"don't", "it's", "isn't", "you'll", "I", "what", "Paris", "cat", "bakon"})
        EXPECT_TRUE(words_.count(word)) << word;
    for (const char* fragment : {"s", "t", "ll", "don", "isn", "What"}) EXPECT_FALSE(words_.count(fragment)) << fragment;
    EXPECT_EQ(words_.size(), fixture_.listCounts.size() - 5 + 4 + 2);  // 5 fragments out, 4 contractions, 2 markers
    EXPECT_EQ(words_.at("cat").at(1), std::to_string(fixture_.listCounts.at("cat")));
    EXPECT_EQ(words_.at("cat").at(2), "0");
    EXPECT_EQ(words_.at("<s>").at(2), "2");
    EXPECT_EQ(words_.at("</s>").at(2), "2");
    EXPECT_EQ(words_.at("don't").at(3), "like");  // "I don't like ..." every time
}

TEST_F(FixtureLanguageBuild, NgramValuesAreNormalisedPerHistory)
{
    for (int order = 2; order <= 4; ++order) {
        std::map<std::vector<std::string>, double> mass;
        const auto rows = readRows(dir_ / "out" / ("ngrams-" + std::to_string(order) + ".tsv"));
        ASSERT_FALSE(rows.empty()) << order;
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), static_cast<size_t>(order + 2));
            const double logProb = std::stod(row.back());
            EXPECT_LE(logProb, 0.0);
            for (int i = 0; i < order; ++i) EXPECT_TRUE(words_.count(row[i])) << row[i];
            mass[std::vector<std::string>(row.begin(), row.begin() + order - 1)] += std::exp(logProb);
        }
        // Nothing was pruned (--min-ngram-count 1), so each history's continuations sum to 1.
        for (const auto& [history, total] : mass) EXPECT_NEAR(total, 1.0, 1e-4) << history[0];
    }
}

TEST_F(FixtureLanguageBuild, HeldOutSentencesAreInNoCount)
{
    const auto phrases = readLines(dir_ / "out" / "eval-phrases.txt");
    ASSERT_EQ(phrases.size(), fixture_.sentences.size() / 20);
    for (size_t i = 0; i < phrases.size(); ++i) EXPECT_EQ(phrases[i], fixture_.sentences[20 * i + 19]);
    size_t counted = 0;
    for (const auto& row : readRows(dir_ / "out" / "ngrams-2.tsv"))
        if (row[0] == "<s>") counted += std::stoul(row[2]);
    EXPECT_EQ(counted, fixture_.sentences.size() - phrases.size());
    EXPECT_EQ(words_.at("<s>").at(1), std::to_string(counted));
}

TEST_F(FixtureLanguageBuild, EmojiFollowTheirKeywords)
{
    const auto rows = readRows(dir_ / "out" / "emoji.tsv");
    std::map<std::string, std::vector<std::string>> byWord;
    for (const auto& row : rows) byWord[row.at(0)].push_back(row.at(1));
    EXPECT_EQ(byWord.at("cat"), (std::vector<std::string>{"🐈"}));
    EXPECT_EQ(byWord.at("dog"), (std::vector<std::string>{"🐕"}));
    // Keywords that are among the hundred most frequent words count only as names.
    EXPECT_FALSE(byWord.count("friend"));
    EXPECT_FALSE(byWord.count("the"));
    std::map<std::string, std::string> synonyms;
    for (const auto& row : readRows(dir_ / "out" / "emoji-synonyms.tsv")) synonyms[row.at(0)] = row.at(1);
    EXPECT_EQ(synonyms, (std::map<std::string, std::string>{{"cat", "🐈"}, {"dog", "🐕"}, {"house", "🏠"}}));
}

TEST_F(FixtureLanguageBuild, TheSameInputsGiveTheSameFolder)
{
    CommandLine again = command_;
    again.out = dir_ / "again";
    runBuild(again, nullptr);
    for (const auto& f : report_.files)
        EXPECT_EQ(testing::readFile(dir_ / "out" / f.name), testing::readFile(dir_ / "again" / f.name)) << f.name;
}

TEST_F(FixtureLanguageBuild, ADifferentHeldOutShareChangesThePhrases)
{
    CommandLine tenth = command_;
    tenth.out = dir_ / "tenth";
    tenth.settings.heldOut.every = 10;
    runBuild(tenth, nullptr);
    EXPECT_EQ(readLines(dir_ / "tenth" / "eval-phrases.txt").size(), fixture_.sentences.size() / 10);
    CommandLine none = command_;
    none.out = dir_ / "none";
    none.settings.heldOut.every = 0;
    runBuild(none, nullptr);
    EXPECT_TRUE(readLines(dir_ / "none" / "eval-phrases.txt").empty());
}

}  // namespace
}  // namespace wordloombuild
