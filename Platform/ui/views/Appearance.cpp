#include "Platform/ui/views/Appearance.h"

namespace platform {

AppearanceRegistry& AppearanceRegistry::shared() {
  static AppearanceRegistry registry;
  return registry;
}

void AppearanceRegistry::setDefault(std::type_index cls, std::function<bool(const View&)> matches, std::string key,
                                    std::function<void(View&)> apply) {
  for (Entry& entry : entries_) {
    if (entry.cls == cls && entry.key == key) {
      entry.apply = std::move(apply);
      return;
    }
  }
  entries_.push_back(Entry{cls, std::move(matches), std::move(key), std::move(apply)});
}

void AppearanceRegistry::applyTo(View& view) {
  // The view notes no property as its own while its class defaults are applied.
  const bool wasApplying = view.applyingAppearance_;
  view.applyingAppearance_ = true;
  // An apply may register defaults; walk the entries by index.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].matches(view) || view.isPropertySetByInstance(entries_[i].key)) continue;
    auto apply = entries_[i].apply;
    apply(view);
  }
  view.applyingAppearance_ = wasApplying;
}

}  // namespace platform
