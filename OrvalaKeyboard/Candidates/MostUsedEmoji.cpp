#include "OrvalaKeyboard/Candidates/MostUsedEmoji.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

// The stored members when the value is an array of strings only.
std::optional<std::vector<std::string>> storedMembers(platform::UserDefaults* defaults) {
  if (!defaults) return std::nullopt;
  const auto value = defaults->objectForKey(MostUsedEmoji::EMOJI_SERIALIZATION_KEY);
  if (!value || !value->array()) return std::nullopt;
  std::vector<std::string> members;
  for (const auto& element : *value->array()) {
    if (!element.string()) return std::nullopt;
    members.push_back(*element.string());
  }
  return members;
}

}  // namespace

MostUsedEmoji::MostUsedEmoji(std::size_t capacity)
    : MostUsedEmoji(capacity, OrvalaExtensionSettingsManager().extensionDefaults()) {}

MostUsedEmoji::MostUsedEmoji(std::size_t capacity, std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)), _emojiCounter(capacity) {
  if (auto stored = storedMembers(defaults_.get())) {
    _emojiCounter.members = std::move(*stored);
    _emojiCounter.updateMinimumCapacity(_emojiCounter.members.size());
  } else {
    _emojiCounter.members = PLACEHOLDER_COMMON_EMOJI();
  }
}

std::string MostUsedEmoji::description() const {
  std::string joined;
  for (const auto& e : _emojiCounter.members) joined += e;
  return joined;
}

void MostUsedEmoji::add(const std::string& emoji) {
  _emojiCounter.add(emoji);
  if (!defaults_) return;
  platform::PlistArray array(_emojiCounter.members.begin(), _emojiCounter.members.end());
  const platform::Status status = defaults_->setObject(EMOJI_SERIALIZATION_KEY, std::move(array));
  if (!status.isOk()) platform::systemLog("MostUsedEmoji: the list could not be stored: " + status.message());
}

}  // namespace orvala
