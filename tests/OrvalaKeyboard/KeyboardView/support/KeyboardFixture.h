#pragma once
// A keyboard view controller made from its storyboard, wired to a stand-in keyboard controller
// and embedded in the device's host tree, laid out as a window does before a frame.

#include <filesystem>
#include <memory>
#include <string>

#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardHostTree.h"
#include "OrvalaKeyboard/KeyboardView/support/StandInKeyboardManager.h"

namespace orvala::testing {

struct KeyboardFixture {
  // Laid out at once unless `layoutNow` is false (the keyboard controller's start-up talks to the
  // view controller before its first layout pass).
  KeyboardFixture(platform::Float width, KeyboardMode mode, ContainerPosition oneHandedSide = ContainerPosition::None,
                  bool layoutNow = true);

  // Lays the tree out until nothing is left marked (a resize marks it again).
  void layout();
  // The whole window drawn at 2 pixels per point, written to the pictures folder as <name>.png.
  std::filesystem::path drawPicture(const std::string& name);
  // The frame of `view` in the keyboard's root view.
  platform::Rect frameInKeyboard(const platform::View& view) const;

  KeyboardHostTree host;
  std::shared_ptr<StandInKeyboardManager> manager;
  std::shared_ptr<KeyboardViewController> controller;
};

}  // namespace orvala::testing
