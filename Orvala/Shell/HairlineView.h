#pragma once
// A thin separator the app's screens place between their rows: a plain view with no behaviour
// of its own; the screen that places it gives it its frame and colour.

#include "Platform/ui/views/View.h"

namespace orvala {

class HairlineView : public platform::View {
 public:
  using platform::View::View;
};

}  // namespace orvala
