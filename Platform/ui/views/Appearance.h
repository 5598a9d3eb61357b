#pragma once
// The appearance registry: class-wide defaults for view properties. When a view enters a window,
// each default registered for its class (or a base class of it) is applied to it, unless the
// view set that property itself; defaults applied this way do not count as the view's own, so a
// later window entry applies newer defaults over them.
//
//   appearance<KeyButton>().setBackgroundColor(Color::clear());
//   appearance<KeyButton>().setTitleColor(white, ControlStateNormal);
//
// A default set again for the same class and property replaces the earlier one. Where defaults
// for a class and for one of its base classes name the same property, the one registered later
// is applied last and wins. The registry lives as long as the process. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Platform/ui/controls/Control.h"
#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/views/View.h"

namespace platform {

class AppearanceRegistry {
 public:
  static AppearanceRegistry& shared();

  // Registers (or replaces) the default of property `key` for views of class `cls`: `matches`
  // says whether a view is of that class, `apply` sets the value on it.
  void setDefault(std::type_index cls, std::function<bool(const View&)> matches, std::string key,
                  std::function<void(View&)> apply);
  // Applies the defaults that match `view`, skipping properties it set itself.
  void applyTo(View& view);
  // Forgets every default (tests).
  void reset() { entries_.clear(); }
  std::size_t defaultCount() const { return entries_.size(); }

 private:
  struct Entry {
    std::type_index cls;
    std::function<bool(const View&)> matches;
    std::string key;
    std::function<void(View&)> apply;
  };
  std::vector<Entry> entries_;
};

// The setters of class `T`'s defaults. A setter of a property `T` does not have does not compile.
template <class T>
class AppearanceProxy {
 public:
  // A default under a property key of `T` (see View::isPropertySetByInstance for the keys).
  void set(std::string key, std::function<void(T&)> apply) {
    AppearanceRegistry::shared().setDefault(
        std::type_index(typeid(T)), [](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }, std::move(key),
        [apply = std::move(apply)](View& v) { apply(static_cast<T&>(v)); });
  }

  void setBackgroundColor(std::optional<Color> color) {
    set("backgroundColor", [color](T& v) { v.setBackgroundColor(color); });
  }
  void setTintColor(std::optional<Color> color) {
    set("tintColor", [color](T& v) { v.setTintColor(color); });
  }
  void setAlpha(Float alpha) {
    set("alpha", [alpha](T& v) { v.setAlpha(alpha); });
  }
  void setTitleColor(std::optional<Color> color, ControlState state) {
    set("titleColor:" + controlStateKey(state), [color, state](T& v) { v.setTitleColor(color, state); });
  }
  void setBackgroundImage(std::optional<Image> image, ControlState state) {
    set("backgroundImage:" + controlStateKey(state), [image, state](T& v) { v.setBackgroundImage(image, state); });
  }
  void setImage(std::optional<Image> image, ControlState state) {
    set("image:" + controlStateKey(state), [image, state](T& v) { v.setImage(image, state); });
  }
  void setTextColor(const Color& color) {
    set("textColor", [color](T& v) { v.setTextColor(color); });
  }
  void setFont(const Font& font) {
    set("font", [font](T& v) { v.setFont(font); });
  }
};

template <class T>
AppearanceProxy<T> appearance() {
  static_assert(std::is_base_of_v<View, T>, "appearance defaults are for views");
  return {};
}

}  // namespace platform
