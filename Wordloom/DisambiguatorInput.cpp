/*
 * Turns shared tap objects into the flat records the C engine reads, then copies such records,
 * together with the context text, into a tap group that the caller must free.
 */
#include "Wordloom/DisambiguatorInput.h"

#include <algorithm>

#include "Wordloom/disambigtools/src/fetypes.h"

namespace wordloom {

std::shared_ptr<DisambiguatorInput> DisambiguatorInput::inputWithTapArray(
    const std::vector<std::shared_ptr<Tap>>& taps) {
  return std::shared_ptr<DisambiguatorInput>(new DisambiguatorInput(taps));
}

std::vector<FeUserInput> DisambiguatorInput::convertToC() const {
  std::vector<FeUserInput> records;
  records.reserve(taps_.size());
  for (const std::shared_ptr<Tap>& tap : taps_) {
    // Null taps are skipped, so the records can be fewer than taps() and an index in one need not
    // match the other.
    if (tap) records.push_back(tap->convertToC());
  }
  return records;
}

FeUserInputGroup* createUserInputGroup(const std::vector<FeUserInput>& taps, const std::string& context) {
  FeUserInputGroup* group = feUserInputGroupCreate(static_cast<int>(taps.size()), context.c_str());
  std::copy(taps.begin(), taps.end(), group->inputs);
  return group;
}

}  // namespace wordloom
