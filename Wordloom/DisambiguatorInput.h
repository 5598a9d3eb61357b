#pragma once
// The taps of the word in progress, as one request to the engine. Inputs are compared by
// identity: the engine hands the very input object of a request back with its results, so the
// sender can tell the results of its latest request from older ones.

#include <memory>
#include <string>
#include <vector>

#include "Wordloom/Tap.h"

struct FeUserInputGroup;

namespace wordloom {

class DisambiguatorInput {
 public:
  // An input holding a copy of the array (the taps themselves are shared).
  static std::shared_ptr<DisambiguatorInput> inputWithTapArray(const std::vector<std::shared_ptr<Tap>>& taps);

  const std::vector<std::shared_ptr<Tap>>& taps() const { return taps_; }

  // The engine's records of the taps, in order (Tap::convertToC).
  std::vector<FeUserInput> convertToC() const;

 private:
  explicit DisambiguatorInput(std::vector<std::shared_ptr<Tap>> taps) : taps_(std::move(taps)) {}

  const std::vector<std::shared_ptr<Tap>> taps_;
};

// A new tap group (free it with feUserInputGroupFree) of `taps` with `context`, the text before
// the word, as its text.
FeUserInputGroup* createUserInputGroup(const std::vector<FeUserInput>& taps, const std::string& context);

}  // namespace wordloom
