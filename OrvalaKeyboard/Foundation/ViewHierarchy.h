#pragma once
// Walking a view tree from the keyboard's code. Main thread only, like the views.

namespace platform {
class View;
}

namespace orvala {

// The topmost ancestor of `view`, following superviews until one has none; `view` itself when it
// has no superview.
platform::View* rootView(platform::View& view);

}  // namespace orvala
