#pragma once
// One word the keyboard can offer for the word in progress, with the engine's numbers for it.
// It lives with the foundation because the conversion of the engine's results into candidates
// is built into both the keyboard and the app; the candidate list itself belongs to the text
// engine.

#include <string>
#include <utility>
#include <vector>

namespace wordloom {
class DisambiguatorResults;
}

namespace orvala {

struct Candidate {
  Candidate(std::string text, float score, float pW = 0, float pEgivenW = 0)
      : text(std::move(text)), score(score), pW(pW), pEgivenW(pEgivenW) {}

  // The word as it would be written into the host's text.
  std::string text;
  // The engine's score of the word.
  float score;
  // The word's probability.
  float pW;
  // The likelihood of the taps given the word.
  float pEgivenW;

  // The text, " : " and the score, as "house : 0.25".
  std::string description() const;
};

// Candidates are equal when their texts are (canonically equivalent texts count as equal); the
// numbers play no part.
bool operator==(const Candidate& a, const Candidate& b);

// The engine's results in their order as candidates, the numbers narrowed to single precision;
// the literal reading (`originalEntry`) is not among them.
std::vector<Candidate> candidatesArray(const wordloom::DisambiguatorResults& results);

}  // namespace orvala
