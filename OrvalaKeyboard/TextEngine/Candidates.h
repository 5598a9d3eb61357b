#pragma once
// The candidate list the candidate bar shows for the word in progress: the literal reading of the
// taps (the literal entry), the ranked candidates, the selected one, and a receiver told of every
// change. The text engine owns one and shares it with the candidate bar.
//
// Index convention: an index is a position in `candidateArray`; -1 stands for the literal entry.
//
// Telling the receiver: every operation that changes the list (update, selectCandidate,
// forceCandidate, clear) calls the receiver's `updateCandidates` before it returns, when the
// receiver is still alive. `removeCandidate` changes the list silently. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Foundation/Candidate.h"

namespace orvala {

class Candidates;

// Told that a candidate list changed; it reads what it needs from the list.
class CandidatesChangedReceiver {
 public:
  virtual ~CandidatesChangedReceiver() = default;
  virtual void updateCandidates(Candidates& candidates) = 0;
};

// Told that the user tapped a candidate, or asked to forget one.
class CandidateEventReceiver {
 public:
  virtual ~CandidateEventReceiver() = default;
  virtual void handleCandidateSelectedEvent(Candidates& candidates, const Candidate& receivedClickOnCandidate) = 0;
  virtual void forgetCandidateEvent(const std::string& text) = 0;
};

// Held through shared pointers (the text engine's list, which the candidate bar also holds);
// shared_from_this is how a receiver told by reference keeps the list.
class Candidates : public std::enable_shared_from_this<Candidates> {
 public:
  // Empty, nothing selected, no receiver; nobody is told.
  Candidates();
  virtual ~Candidates() = default;
  Candidates(const Candidates&) = delete;
  Candidates& operator=(const Candidates&) = delete;

  // The punctuation offered after a delimiter: , . ! ? / - : ; @ # with zero numbers.
  const std::vector<Candidate> punctuationSet;

  // The ranked candidates, best first.
  std::vector<Candidate> candidateArray;
  // The literal reading of the taps.
  std::optional<Candidate> originalEntry;
  // A position in candidateArray, or -1 for the literal entry; not checked against the list.
  std::optional<int> selectedCandidateIndex;

  std::shared_ptr<CandidatesChangedReceiver> receiver() const { return receiver_.lock(); }
  // Held weakly; setting it tells nobody.
  void setReceiver(std::weak_ptr<CandidatesChangedReceiver> receiver) { receiver_ = std::move(receiver); }

  // Replaces the list: clears it (the receiver is told of the empty list), stores the new
  // candidates and literal entry with nothing selected, and tells the receiver again.
  virtual void update(std::vector<Candidate> candidates, std::optional<Candidate> originalEntry = std::nullopt);
  // Stores the index as given and tells the receiver.
  virtual void selectCandidate(std::optional<int> index);
  // Makes sure `text` is offered near the front and returns its index (-1 for the literal entry):
  // a candidate at position 0 or 1 stays; one further back moves to the front; a new text is
  // inserted at the front with zero numbers; the literal entry's text is removed from the list
  // and answered with -1. With `select`, the result is selected. Tells the receiver.
  virtual int forceCandidate(const std::string& text, bool select);
  // Empties the list and the selection and tells the receiver.
  virtual void clear();
  // The candidates without the literal entry.
  virtual const std::vector<Candidate>& getCandidates() const { return candidateArray; }
  // Removes every candidate with this text; nobody is told.
  virtual void removeCandidate(const std::string& text);
  // The candidate at a position of candidateArray; none outside 0..length()-1.
  virtual std::optional<Candidate> getCandidate(int index) const;
  // The number of candidates, the literal entry not counted.
  virtual int length() const { return static_cast<int>(candidateArray.size()); }

 private:
  void tellReceiver();
  std::weak_ptr<CandidatesChangedReceiver> receiver_;
};

}  // namespace orvala
