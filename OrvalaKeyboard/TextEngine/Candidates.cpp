#include "OrvalaKeyboard/TextEngine/Candidates.h"

#include <algorithm>

namespace orvala {
namespace {

std::vector<Candidate> makePunctuationSet() {
  std::vector<Candidate> set;
  for (const char* mark : {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}) set.emplace_back(mark, 0.0f);
  return set;
}

// Candidates compare by text only, so a probe with zero numbers finds any candidate of the text.
Candidate probe(const std::string& text) { return Candidate(text, 0.0f); }

}  // namespace

Candidates::Candidates() : punctuationSet(makePunctuationSet()) {}

void Candidates::tellReceiver() {
  if (auto r = receiver_.lock()) r->updateCandidates(*this);
}

void Candidates::update(std::vector<Candidate> candidates, std::optional<Candidate> entry) {
  clear();
  candidateArray = std::move(candidates);
  originalEntry = std::move(entry);
  tellReceiver();
}

void Candidates::selectCandidate(std::optional<int> index) {
  selectedCandidateIndex = index;
  tellReceiver();
}

int Candidates::forceCandidate(const std::string& text, bool select) {
  const Candidate wanted = probe(text);
  auto found = std::find(candidateArray.begin(), candidateArray.end(), wanted);
  int result;
  if (originalEntry && *originalEntry == wanted) {
    if (found != candidateArray.end()) candidateArray.erase(found);
    result = -1;
  } else if (found == candidateArray.end()) {
    candidateArray.insert(candidateArray.begin(), wanted);
    result = 0;
  } else if (found - candidateArray.begin() < 2) {
    result = static_cast<int>(found - candidateArray.begin());
  } else {
    // Move it to the front, numbers and all; those before it shift down by one.
    std::rotate(candidateArray.begin(), found, found + 1);
    result = 0;
  }
  if (select) selectedCandidateIndex = result;
  tellReceiver();
  return result;
}

void Candidates::clear() {
  candidateArray.clear();
  originalEntry.reset();
  selectedCandidateIndex.reset();
  tellReceiver();
}

void Candidates::removeCandidate(const std::string& text) { std::erase(candidateArray, probe(text)); }

std::optional<Candidate> Candidates::getCandidate(int index) const {
  if (index < 0 || index >= length()) return std::nullopt;
  return candidateArray[static_cast<std::size_t>(index)];
}

}  // namespace orvala
